// The signature container: the exact signed attributes, the certificate
// gate, and libcrypto's verdict on what we build.
#include <gtest/gtest.h>

#include <string>

#include "support/key_fixtures.hpp"
#include "support/openssl_check.hpp"
#include "platform/crypto/base64.hpp"
#include "platform/crypto/der.hpp"
#include "platform/crypto/pem.hpp"
#include "platform/crypto/sha256.hpp"
#include "signing/cms.hpp"
#include "signing/signer.hpp"

namespace crypto = vornask::platform::crypto;
namespace der = crypto::der;
namespace signing = vornask::signing;
using signing::CmsError;
using signing::SignatureAlgorithm;
using crypto::ByteVec;
using vornask::testing::key_fixture;

namespace {

using vornask::testing::bytes_of;


const std::string kContent = "the signed ranges of a document";

// A container over kContent signed by a fixture key.
ByteVec signed_container(std::string_view key, std::string_view cert) {
  const std::string key_pem = key_fixture(key);
  const std::string cert_pem = key_fixture(cert);
  auto signer = signing::LocalPemSigner::new_(bytes_of(key_pem), std::nullopt, bytes_of(cert_pem));
  EXPECT_TRUE(signer);
  // The container gets the digest of kContent, not the text itself, so a verifier has to be handed
  // the content separately, as the cms_verifies calls below do.
  auto c = signing::SignatureContainer::new_(signer->certificate_pem(), crypto::sha256(bytes_of(kContent)),
                                             signer->algorithm());
  EXPECT_TRUE(c);
  // The order matters: the signature has to cover exactly the bytes to_be_signed returns, and
  // finish consumes the container through the move, so those bytes must be taken first.
  const auto tbs = c->to_be_signed();
  const auto sig = signer->sign(*tbs);
  EXPECT_TRUE(sig);
  return *std::move(*c).finish(*sig);
}

TEST(SignatureContainer, SignsOnlyTheContentTypeAndTheDigest) {
  const signing::Digest digest = crypto::sha256(bytes_of(kContent));
  const std::string cert = key_fixture("leaf-rsa2048.pem");
  // The two containers differ in nothing but the algorithm, so the equality below proves that the
  // choice leaves no trace in the signed bytes.
  const auto a = signing::SignatureContainer::new_(bytes_of(cert), digest, SignatureAlgorithm::RsaPkcs1Sha256);
  const auto b = signing::SignatureContainer::new_(bytes_of(cert), digest, SignatureAlgorithm::EcdsaP256Sha256);
  ASSERT_TRUE(a && b);
  const ByteVec tbs = *a->to_be_signed();
  EXPECT_EQ(tbs, *b->to_be_signed());  // the algorithm is not signed
  // 77 is 2 header bytes plus 75 of content. contentType takes 26 (2 + an 11-byte OID + a 13-byte
  // SET) and messageDigest takes 49 (2 + an 11-byte OID + a 36-byte SET around the 32-byte
  // digest). A further attribute would change the sum.
  ASSERT_EQ(tbs.size(), 77u);
  const ByteVec head(tbs.begin(), tbs.begin() + 4);
  // 0x31 0x4B opens a SET of 75 bytes and 0x30 0x18 a SEQUENCE of 24. CMS signs the attributes
  // under the plain SET tag, not the context tag they carry inside SignerInfo.
  EXPECT_EQ(head, (ByteVec{0x31, 0x4B, 0x30, 0x18}));
  // contentType = id-data, then messageDigest = the digest, nothing else.
  der::Reader set(*der::read_single(tbs));
  // DER sorts the members of a SET OF by their encoding, so contentType (30 18) has to come before
  // messageDigest (30 2F). The reads below rely on that order.
  der::Reader content_type(*set.next(der::tags::sequence));
  EXPECT_TRUE(der::is_oid(*content_type.next(), der::Oid{"1.2.840.113549.1.9.3"}));
  der::Reader ct_values(*content_type.next(der::tags::set));
  EXPECT_TRUE(der::is_oid(*ct_values.next(), der::Oid{"1.2.840.113549.1.7.1"}));
  der::Reader message_digest(*set.next(der::tags::sequence));
  EXPECT_TRUE(der::is_oid(*message_digest.next(), der::Oid{"1.2.840.113549.1.9.4"}));
  der::Reader md_values(*message_digest.next(der::tags::set));
  const auto octets = der::octet_string(*md_values.next());
  EXPECT_TRUE(std::ranges::equal(*octets, digest));
  // Fails if a third attribute follows the two already read.
  EXPECT_TRUE(set.finish());
}

TEST(SignatureContainer, LibcryptoVerifiesWhatWeSign) {
  struct Case {
    const char* key;
    const char* cert;
  };
  for (const Case& c : {Case{"rsa2048.pem", "leaf-rsa2048.pem"}, Case{"rsa2047.pem", "leaf-rsa2047.pem"},
                        Case{"p256.pem", "leaf-p256.pem"}}) {
    SCOPED_TRACE(c.key);
    ByteVec container = signed_container(c.key, c.cert);
    EXPECT_EQ(vornask::testing::cms_signed_attribute_count(container), 2);
    EXPECT_TRUE(vornask::testing::cms_verifies(container, kContent));
    // One added character changes the digest, so a verifier that ignored messageDigest would be
    // caught here.
    EXPECT_FALSE(vornask::testing::cms_verifies(container, kContent + "!"));
    // Content and signature are right here, so the refusal has to come from the issuer check
    // against a different CA.
    EXPECT_FALSE(vornask::testing::cms_verifies(container, kContent, "other-ca.pem"));
    // The outer DER length marks where the container ends, so zeros after it must not disturb the
    // parse.
    container.resize(container.size() + 100, 0);  // the window's padding
    EXPECT_TRUE(vornask::testing::cms_verifies(container, kContent));
  }
  // RSA signatures are deterministic, so the whole container is.
  EXPECT_EQ(signed_container("rsa2048.pem", "leaf-rsa2048.pem"), signed_container("rsa2048.pem", "leaf-rsa2048.pem"));
}

TEST(SignatureContainer, KeepsAMismatchedCertificateForTheVerifierToRefuse) {
  // An EC key is paired with an RSA certificate. Building and signing still have to succeed, since
  // signed_container expects it, and the mismatch shows up at verification.
  const ByteVec container = signed_container("p256.pem", "leaf-rsa2048.pem");
  EXPECT_EQ(vornask::testing::cms_signed_attribute_count(container), 2);
  EXPECT_FALSE(vornask::testing::cms_verifies(container, kContent));
}

TEST(SignatureContainer, RefusesWhatIsNotOneCertificate) {
  const std::string cert = key_fixture("leaf-p256.pem");
  auto block = crypto::pem::read_one(cert);
  // The extra byte goes into the DER before it is encoded, so the PEM text stays well formed and
  // the refusal must come from the DER check.
  ByteVec trailing(block->der.begin(), block->der.end());
  trailing.push_back(0);
  const auto key_block = crypto::pem::read_one(key_fixture("p256.pem"));
  const ByteVec key_der(key_block->der.begin(), key_block->der.end());
  const auto as_pem = [](const ByteVec& der_bytes) {
    return "-----BEGIN CERTIFICATE-----\n" + crypto::base64::encode(der_bytes) + "\n-----END CERTIFICATE-----\n";
  };
  struct Case {
    const char* name;
    std::string text;
    CmsError::Kind kind;
  };
  // CertificateNotPem is the answer when the text is not exactly one certificate block,
  // MalformedCertificate when the block decodes but its DER is wrong. In the garbage cases 0x30
  // serves as both tag and length: it claims 48 content bytes, too many for the 38 left of 40, and
  // far too few for 49,152, which encode to 65,536 base64 characters.
  const Case cases[] = {
      {"a key", key_fixture("p256.pem"), CmsError::Kind::CertificateNotPem},
      {"two certificates", cert + key_fixture("ca.pem"), CmsError::Kind::CertificateNotPem},
      {"a certificate and a key", cert + key_fixture("p256.pem"), CmsError::Kind::CertificateNotPem},
      {"not UTF-8", "\xff" + cert, CmsError::Kind::CertificateNotPem},
      {"no PEM", "hello", CmsError::Kind::CertificateNotPem},
      {"garbage DER", as_pem(ByteVec(40, 0x30)), CmsError::Kind::MalformedCertificate},
      {"64 KiB of base64", as_pem(ByteVec(49'152, 0x30)), CmsError::Kind::MalformedCertificate},
      {"a byte after the certificate", as_pem(trailing), CmsError::Kind::MalformedCertificate},
      {"a key in a certificate block", as_pem(key_der), CmsError::Kind::MalformedCertificate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Digest and algorithm are the same for all cases, so the certificate text alone decides the
    // error.
    const auto r = signing::SignatureContainer::new_(bytes_of(c.text), signing::Digest{}, SignatureAlgorithm::RsaPkcs1Sha256);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, c.kind);
  }
  // Cut at every line: never a certificate, never a crash.
  for (std::size_t cut = cert.find('\n'); cut + 1 < cert.size(); cut = cert.find('\n', cut + 1)) {
    // The prefix keeps its newline and so ends on a whole line. The loop stops before the final
    // newline, so the complete certificate is not among the prefixes.
    const std::string part = cert.substr(0, cut + 1);
    EXPECT_EQ(signing::SignatureContainer::new_(bytes_of(part), signing::Digest{}, SignatureAlgorithm::RsaPkcs1Sha256)
                  .error()
                  .kind,
              CmsError::Kind::CertificateNotPem);
  }
}

}  // namespace
