// The signature window and the container reader: the signer's containers
// read back, and each rule refuses its one fault, in containers assembled
// in the signer's shape and in ones libcrypto's CMS writer made.
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/sha256.hpp"
#include "signing/cms.hpp"
#include "signing/signer.hpp"
#include "verify/container.hpp"
#include "verify/fixtures.hpp"

namespace vornask::verify {
namespace {

using namespace testing;

// Runs each window through two entry points: decode_window with an explicit span, and the fuzz
// entry with the bytes alone. They must agree on acceptance and on the error text, so a rule
// changed in one path has to hold in the other.
TEST(ContentsWindow, DecodesHexadecimalDigitsOnly) {
  struct Case {
    std::string window;
    std::string want;  // the decoded bytes as hex, or the error
  };
  const std::string hex_only = "malformed signature: a /Contents string of hexadecimal digits only";
  const std::string not_hex = "malformed signature: a /Contents value that is a hexadecimal string";
  // The size limit counts decoded bytes: 131,072 digits give 65,536 bytes, exactly the cap, while
  // two digits more give 65,537 and are refused. With its second blank, `0A 1B ` is six characters
  // long, so it passes the parity rule and is refused for the blanks instead. Empty brackets
  // decode to nothing and are accepted.
  const Case cases[] = {
      {"<>", ""},
      {"<0a1B>", "0a1b"},
      {"<FFff00>", "ffff00"},
      {"<abc>", "malformed signature: a /Contents string with an even number of hexadecimal digits"},
      // Parity comes first: five bytes between the brackets are odd.
      {"<0A 1B>", "malformed signature: a /Contents string with an even number of hexadecimal digits"},
      {"<0A 1B >", hex_only},
      {"<0G>", hex_only},
      {"(0A1B)", not_hex},
      {"<0A1B", not_hex},
      {"<", not_hex},
      {"", not_hex},
      {"<" + std::string(131'072, 'f') + ">", std::string(131'072, 'f')},
      {"<" + std::string(131'074, '0') + ">",
       "limit exceeded while reading the signature: bytes in the signature window (cap 65536)"},
  };
  for (const Case& c : cases) {
    // Cuts the trace to 16 characters, as two of the windows are over 131,000 characters long.
    SCOPED_TRACE(c.window.substr(0, 16));
    // The span runs from the opening bracket to one past the closing one, so the brackets belong
    // to it.
    const auto decoded = container::window::decode_window(bytes_of(c.window), 0, c.window.size());
    EXPECT_EQ(decoded ? hex(*decoded) : decoded.error().text(), c.want);
    EXPECT_EQ(outcome(fuzz::decode_contents_window(bytes_of(c.window))), decoded ? "ok" : c.want);
  }
  // A window taken from a span of the file: the span must lie inside it.
  const std::string file = "ab<0A>cd";
  // Offsets 2 to 6, the end excluded, pick out `<0A>`, whose one decoded byte is a line feed.
  EXPECT_EQ(text_of(*container::window::decode_window(bytes_of(file), 2, 6)), "\x0a");
  // The file has 8 bytes: 9 ends past it, and 6 to 2 ends before it starts. The order of the
  // bounds has to be tested before a length is taken, since 2 - 6 would wrap in unsigned
  // arithmetic.
  for (auto [start, end] : {std::pair{2, 9}, std::pair{6, 2}}) {
    EXPECT_EQ(outcome(container::window::decode_window(bytes_of(file), start, end)),
              "malformed signature: a signature window inside the document");
  }
}

// No document is behind this digest: the parser reads the value out of a container and the tests
// compare it, without hashing a file. The array from sha256 is copied into a ByteVec so that it
// can be compared with `message_digest` directly.
const ByteVec kDigest = [] {
  const auto d = crypto::sha256(bytes_of("the signed ranges"));
  return ByteVec(d.begin(), d.end());
}();

// The signer's container over kDigest with a fixture key.
ByteVec engine_container(std::string_view key, std::string_view cert) {
  const std::string key_pem = key_fixture(key);
  const std::string cert_pem = key_fixture(cert);
  auto signer = signing::LocalPemSigner::new_(bytes_of(key_pem), std::nullopt, bytes_of(cert_pem));
  // The signer has a digest type of its own, so the 32 bytes of the SHA-256 value are copied over.
  signing::Digest digest{};
  std::copy(kDigest.begin(), kDigest.end(), digest.begin());
  // The container is made before the signature: it takes the certificate, digest and algorithm,
  // and then gives the bytes to be signed.
  auto c = signing::SignatureContainer::new_(signer->certificate_pem(), digest, signer->algorithm());
  // The inner calls run first: to_be_signed() is read and signed before finish() is entered.
  // std::move is a mere cast, so the container still has its contents when its bytes are taken;
  // splitting this line must keep that order.
  return *std::move(*c).finish(*signer->sign(*c->to_be_signed()));
}

TEST(ContainerParse, ReadsTheSignersContainersBack) {
  struct Case {
    const char* key;
    const char* cert;
    signing::SignatureAlgorithm algorithm;
  };
  for (const Case& c : {Case{"rsa2048.pem", "leaf-rsa2048.pem", signing::SignatureAlgorithm::RsaPkcs1Sha256},
                        Case{"p256.pem", "leaf-p256.pem", signing::SignatureAlgorithm::EcdsaP256Sha256}}) {
    SCOPED_TRACE(c.key);
    ByteVec bytes = engine_container(c.key, c.cert);
    // Taken before the padding is added, because the comparison at the end needs the container's
    // own length.
    const std::size_t length = bytes.size();
    // The container must be shorter than 8,192 bytes, or this would cut it instead of padding it.
    // The parser has to stop at the length the container states and accept the zeros after it.
    bytes.resize(8'192, 0);  // the window's zero padding
    const auto read = container::parse(bytes);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(ByteVec(read->signer.der().begin(), read->signer.der().end()), der_of(c.cert));
    EXPECT_TRUE(read->others.empty());
    // The attributes come back under the SET tag, the form over which a CMS signature is computed,
    // and not under the context tag they have inside the signer information. A signature check can
    // use these bytes as they are.
    EXPECT_EQ(read->signed_attributes, cat({tlv(der::tags::set, cat({content_type_attribute(), digest_attribute(kDigest)}))}));
    EXPECT_EQ(read->message_digest, kDigest);
    EXPECT_EQ(read->algorithm, c.algorithm);
    EXPECT_TRUE(fuzz::decode_container(bytes));

    // The field-by-field shape is that container, byte for byte.
    ContainerParts shape = signer_shape(der_of(c.cert), kDigest, c.algorithm == signing::SignatureAlgorithm::EcdsaP256Sha256);
    // signer_shape gets no private key, so the real signature is put in before the comparison.
    // Every other byte has to match through the shape's own encoding.
    shape.signers[0].signature = read->signature;
    EXPECT_EQ(shape.encode(), ByteVec(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
  }
}

// Each case starts from a container that parses, as the first one shows, and makes one edit, so
// the error names the rule which that edit broke. The expected text has to match word for word.
// Some edits end in `ok` to pin down what is tolerated: rsaEncryption without parameters, SHA-256
// with NULL parameters, and 32 certificates.
TEST(ContainerParse, RefusesEachFaultWithItsRule) {
  const ByteVec leaf = der_of("leaf-rsa2048.pem");
  const ByteVec ca = der_of("ca.pem");
  const std::string unsupported = "unsupported signature structure: ";
  const std::string malformed = "malformed signature: ";
  const std::string signed_data = malformed + "a CMS SignedData structure";
  const std::string required = malformed + "a required signed attribute";
  struct Case {
    const char* name;
    std::function<void(ContainerParts&)> edit;
    std::string want;
  };
  // The reference return type is needed: with a plain deduced type the edits would change a copy
  // and the container would stay as written.
  auto signer = [](ContainerParts& c) -> ContainerParts::Signer& { return c.signers[0]; };
  // Index 0 is contentType and index 1 messageDigest, the order in which signer_shape writes them,
  // so erasing the first or popping the last drops one known attribute. The optional must hold a
  // value when this is called.
  auto attrs = [&](ContainerParts& c) -> std::vector<ByteVec>& { return *signer(c).signed_attrs; };
  // The shape starts with the signer's certificate alone, and resize() keeps it and fills up with
  // the CA: 32 entries are the signer plus 31 CAs. The signer's own certificate thus counts
  // towards the cap, and a repeated CA is no error. `another serial` takes the signer identifier
  // from a different leaf, so no certificate in the set matches it.
  const Case cases[] = {
      {"as written", [](ContainerParts&) {}, "ok"},
      {"content type id-data", [](ContainerParts& c) { c.content_type = oid(oids::data); },
       unsupported + "a CMS content type other than SignedData"},
      {"a field after the content type", [](ContainerParts& c) { c.encap = seq({oid(oids::data), integer(1)}); },
       signed_data},
      {"version not an INTEGER", [](ContainerParts& c) { c.version = null(); }, signed_data},
      {"eContent present",
       [](ContainerParts& c) { c.encap = seq({oid(oids::data), tlv(der::tags::context(0, true), octets({1, 2}))}); },
       unsupported + "an attached signature container (this release reads detached signatures)"},
      {"no signer", [](ContainerParts& c) { c.signers.clear(); }, malformed + "signer information in the container"},
      {"two signers", [&](ContainerParts& c) { c.signers.push_back(signer(c)); },
       unsupported + "a container carrying more than one signer"},
      {"sha256WithRSAEncryption",
       [&](ContainerParts& c) { signer(c).signature_algorithm = seq({oid(oids::sha256_with_rsa_encryption), null()}); },
       unsupported + "a signature algorithm other than RSA PKCS#1 v1.5 or ECDSA P-256, both over SHA-256"},
      {"rsaEncryption without parameters",
       [&](ContainerParts& c) { signer(c).signature_algorithm = seq({oid(oids::rsa_encryption)}); }, "ok"},
      {"digest SHA-1",
       [&](ContainerParts& c) { signer(c).digest_algorithm = seq({oid(der::Oid{"1.3.14.3.2.26"})}); },
       unsupported + "a digest algorithm other than SHA-256"},
      {"digest parameters NULL", [&](ContainerParts& c) { signer(c).digest_algorithm = seq({oid(oids::sha256), null()}); },
       "ok"},
      {"digest parameters INTEGER",
       [&](ContainerParts& c) { signer(c).digest_algorithm = seq({oid(oids::sha256), integer(0)}); },
       unsupported + "digest algorithm parameters other than absent or NULL"},
      {"no signed attributes", [&](ContainerParts& c) { signer(c).signed_attrs.reset(); },
       malformed + "signed attributes in the signer information"},
      {"no contentType", [&](ContainerParts& c) { attrs(c).erase(attrs(c).begin()); }, required},
      {"contentType with two values",
       [&](ContainerParts& c) { attrs(c)[0] = attribute(oids::content_type, {oid(oids::data), oid(oids::data)}); },
       malformed + "a signed attribute carrying exactly one value"},
      {"contentType with no value", [&](ContainerParts& c) { attrs(c)[0] = attribute(oids::content_type, {}); },
       malformed + "a signed attribute carrying exactly one value"},
      {"contentType an INTEGER", [&](ContainerParts& c) { attrs(c)[0] = attribute(oids::content_type, {integer(1)}); },
       malformed + "a contentType attribute holding an object identifier"},
      {"contentType SignedData",
       [&](ContainerParts& c) { attrs(c)[0] = attribute(oids::content_type, {oid(oids::signed_data)}); },
       unsupported + "a signed content type other than plain data"},
      {"an attribute that is not one", [&](ContainerParts& c) { attrs(c).push_back(integer(1)); }, signed_data},
      {"subject key identifier",
       [&](ContainerParts& c) { signer(c).sid = tlv(der::tags::context(0, false), ByteVec(20, 7)); },
       unsupported + "a signer identified by subject key identifier rather than issuer and serial"},
      {"no certificate set", [](ContainerParts& c) { c.certificates.reset(); },
       malformed + "a certificate set in the container"},
      {"an empty certificate set", [](ContainerParts& c) { c.certificates->clear(); },
       malformed + "a certificate matching the signer identifier"},
      {"32 certificates", [&](ContainerParts& c) { c.certificates->resize(32, ca); }, "ok"},
      {"33 certificates", [&](ContainerParts& c) { c.certificates->resize(33, ca); },
       "limit exceeded while reading the signature: certificates in the signature container (cap 32)"},
      {"an attribute certificate", [](ContainerParts& c) { c.certificates->push_back(tlv(der::tags::context(1, true), {})); },
       unsupported + "a certificate choice other than a plain X.509 certificate"},
      {"a set member that is not X.509", [](ContainerParts& c) { c.certificates->push_back(seq({integer(1)})); },
       signed_data},
      {"another serial", [&](ContainerParts& c) { signer(c).sid = signer_id(der_of("leaf-rsa2047.pem")); },
       malformed + "a certificate matching the signer identifier"},
      {"no messageDigest", [&](ContainerParts& c) { attrs(c).pop_back(); }, required},
      {"messageDigest an INTEGER", [&](ContainerParts& c) { attrs(c)[1] = attribute(oids::message_digest, {integer(5)}); },
       malformed + "a messageDigest attribute holding an octet string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew in each round, so edits do not add up.
    ContainerParts parts = signer_shape(leaf, kDigest);
    c.edit(parts);
    EXPECT_EQ(outcome(container::parse(parts.encode())), c.want);
  }
}

TEST(ContainerParse, KeepsTheOrderAndTheCertificatesAsWritten) {
  const ByteVec leaf = der_of("leaf-rsa2048.pem");
  ContainerParts parts = signer_shape(leaf, kDigest);
  // Attributes out of DER order, a signing time among them: signed as
  // written, never re-sorted.
  const ByteVec time = attribute(der::Oid{"1.2.840.113549.1.9.5"}, {tlv(der::tags::utc_time, vec("260101000000Z"))});
  *parts.signers[0].signed_attrs = {digest_attribute(kDigest), time, content_type_attribute()};
  // The CA first, and the signer's certificate twice.
  parts.certificates = std::vector<ByteVec>{der_of("ca.pem"), leaf, leaf};
  const auto read = container::parse(parts.encode());
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(read->signed_attributes,
            tlv(der::tags::set, cat({digest_attribute(kDigest), time, content_type_attribute()})));
  // The digest is found by its attribute type and not by position: it stands first here and last
  // in the signer's shape.
  EXPECT_EQ(read->message_digest, kDigest);
  // Three certificates went in. One copy of the leaf is taken as the signer's and the second copy
  // stays among the others, so duplicates are not merged.
  ASSERT_EQ(read->others.size(), 2u);
  EXPECT_EQ(ByteVec(read->others[0].der().begin(), read->others[0].der().end()), der_of("ca.pem"));
  EXPECT_EQ(ByteVec(read->others[1].der().begin(), read->others[1].der().end()), leaf);
}

TEST(ContainerParse, RefusesWhatIsNoContentInfo) {
  const ByteVec good = signer_shape(der_of("leaf-p256.pem"), kDigest, true).encode();
  // BER's indefinite length in place of the two-byte length, and the
  // end-of-contents octets.
  ASSERT_EQ(good[1], 0x82);
  // After 0x82 two length bytes follow, so the old header is four bytes long and the contents
  // start at offset 4. DER forbids the indefinite form, and the parser has to refuse it although
  // the contents are intact.
  ByteVec indefinite{0x30, 0x80};
  indefinite.insert(indefinite.end(), good.begin() + 4, good.end());
  indefinite.insert(indefinite.end(), {0, 0});
  // One byte short, so the outer length promises more than is there.
  ByteVec cut(good.begin(), good.end() - 1);
  const std::string want = "malformed signature: a CMS ContentInfo structure";
  // The last input is a SEQUENCE with a content type but no content. All five fail at the
  // outermost structure, so they share one error.
  for (const ByteVec& bytes : {ByteVec{}, ByteVec(64, 0), indefinite, cut, seq({oid(oids::signed_data)})}) {
    EXPECT_EQ(outcome(container::parse(bytes)), want);
  }
}

TEST(ContainerParse, ReadsLibcryptoContainersOfTheSameShape) {
  const std::string content = "the signed ranges of some document";
  struct Case {
    const char* name;
    ByteVec container;
    std::string want;
  };
  // These containers come from a second writer, so the parser is not measured against the signer's
  // encoding alone. The two refusals repeat rules that the edited containers above also reach.
  const Case cases[] = {
      {"RSA, with a signing time", openssl_container(content, "rsa2048.pem", "leaf-rsa2048.pem"), "ok"},
      {"ECDSA, with the CA in the set", openssl_container(content, "p256.pem", "leaf-p256.pem", {"ca.pem"}), "ok"},
      {"attached", openssl_container(content, "rsa2048.pem", "leaf-rsa2048.pem", {}, false),
       "unsupported signature structure: an attached signature container (this release reads detached signatures)"},
      {"two signers",
       openssl_container(content, "rsa2048.pem", "leaf-rsa2048.pem", {}, true,
                         std::pair<std::string_view, std::string_view>{"p256.pem", "leaf-p256.pem"}),
       "unsupported signature structure: a container carrying more than one signer"},
  };
  // Hashed here apart from the container, so a match shows that the parser returned the digest of
  // the content and not some other octet string.
  const auto digest = crypto::sha256(bytes_of(content));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = container::parse(c.container);
    EXPECT_EQ(outcome(read), c.want);
    // A refused container has no value to look at.
    if (read) {
      EXPECT_TRUE(std::ranges::equal(read->message_digest, digest));
    }
  }
}

}  // namespace
}  // namespace vornask::verify
