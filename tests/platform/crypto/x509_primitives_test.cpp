// Certificate views and the libcrypto-backed primitives, on the committed
// fixtures.
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <optional>
#include <string>

#include "support/key_fixtures.hpp"
#include "platform/crypto/der.hpp"
#include "platform/crypto/pem.hpp"
#include "platform/crypto/primitives.hpp"
#include "platform/crypto/x509.hpp"

namespace crypto = vornask::platform::crypto;
namespace der = crypto::der;
using crypto::ByteVec;
using vornask::testing::key_fixture;

namespace {

using vornask::testing::bytes_of;

// Decodes a PEM fixture to DER, copying the bytes out because the decoded block ends with this
// function. A fixture that is not exactly one block throws, which gtest reports as a failure of
// the running test.
ByteVec der_of(std::string_view fixture) {
  auto block = crypto::pem::read_one(key_fixture(fixture));
  if (!block) throw std::runtime_error("fixture is not one PEM block");
  return ByteVec(block->der.begin(), block->der.end());
}


TEST(X509View, ReadsTheFieldsOfACertificate) {
  // Both buffers stay in named locals while the views are read; a view taken from a temporary
  // could outlive its bytes.
  const ByteVec leaf = der_of("leaf-rsa2048.pem");
  const ByteVec ca = der_of("ca.pem");
  const auto v = crypto::x509::view(leaf);
  const auto c = crypto::x509::view(ca);
  ASSERT_TRUE(v);
  ASSERT_TRUE(c);
  // X.509 counts versions from zero, so 2 stands for a v3 certificate, the version that may carry
  // extensions.
  EXPECT_EQ(v->version, 2u);
  EXPECT_EQ(ByteVec(v->serial.content.begin(), v->serial.content.end()), (ByteVec{0x10, 0x00}));  // 4096
  // The issuer matches the CA's subject byte for byte over the whole encoding, tag and length
  // included, which is how a chain can be linked without decoding names.
  EXPECT_TRUE(std::ranges::equal(v->issuer.encoding, c->subject.encoding));
  EXPECT_TRUE(v->extensions.has_value());
  EXPECT_EQ(v->spki.tag, der::tags::sequence);

  // The view agrees with libcrypto on what it copies.
  const unsigned char* p = leaf.data();
  // d2i_X509 moves the pointer it is given past what it parsed, so it gets the copy p and
  // leaf.data() stays the start.
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(leaf.size()));
  ASSERT_NE(x, nullptr);
  unsigned char* issuer = nullptr;
  // With a null output pointer i2d_X509_NAME allocates the buffer itself, hence the OPENSSL_free
  // below. The name still belongs to x and is not freed on its own.
  const int issuer_len = i2d_X509_NAME(X509_get_issuer_name(x), &issuer);
  EXPECT_TRUE(std::ranges::equal(v->issuer.encoding, crypto::Bytes(issuer, static_cast<std::size_t>(issuer_len))));
  OPENSSL_free(issuer);
  X509_free(x);
}

TEST(X509View, RefusesWhatIsNotExactlyOneCertificate) {
  ByteVec leaf = der_of("leaf-p256.pem");
  EXPECT_TRUE(crypto::x509::library_accepts(leaf));
  ByteVec longer = leaf;
  // One byte after a complete certificate. A bare d2i_X509 call would parse the certificate and
  // leave that byte unread, so refusing it takes a check that the input was used up.
  longer.push_back(0);
  EXPECT_FALSE(crypto::x509::view(longer));
  EXPECT_FALSE(crypto::x509::library_accepts(longer));
  // Well-formed DER of another structure, a private key: an outer SEQUENCE alone must not pass for
  // a certificate.
  const ByteVec key = der_of("p256.pem");
  EXPECT_FALSE(crypto::x509::view(key));
  EXPECT_FALSE(crypto::x509::library_accepts(key));
  // The cuts leave nothing, the tag without its length, half the body, and all but the last byte.
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, leaf.size() / 2, leaf.size() - 1}) {
    const ByteVec part(leaf.begin(), leaf.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(crypto::x509::view(part)) << cut;
    EXPECT_FALSE(crypto::x509::library_accepts(part)) << cut;
  }
}

TEST(X509Time, ReadsWholeSecondsInUtc) {
  struct Case {
    der::Tag tag;
    const char* text;
    // Seconds since 1970-01-01 UTC, negative before it; nullopt marks a text that must be refused.
    std::optional<std::int64_t> seconds;
  };
  const der::Tag utc = der::tags::utc_time, general = der::tags::generalized_time;
  // The rows sit on edges. Two-digit years turn at 50, so 49 is 2049 and 50 is 1950. The 2038 row
  // is one more than a signed 32-bit count holds. 1900 had no leap day, so 1 March is 59 days
  // after 1 January: -2,208,988,800 + 59 * 86,400 = -2,203,891,200.
  const Case cases[] = {
      {utc, "700101000000Z", 0},
      {utc, "500101000000Z", -631'152'000},  // 50 to 99 are the 1900s
      {utc, "491231235959Z", 2'524'607'999},
      {utc, "000229120000Z", 951'825'600},
      {general, "20380119031408Z", 2'147'483'648},
      {general, "99991231235959Z", 253'402'300'799},
      {general, "19000301000000Z", -2'203'891'200},
      {utc, "010229000000Z", std::nullopt},  // no 29 February in 2001
      {general, "21000229000000Z", std::nullopt},
      {utc, "7001010000Z", std::nullopt},    // no seconds
      {utc, "700101000000+0000", std::nullopt},
      {general, "19700101000000.5Z", std::nullopt},
      {general, "700101000000Z", std::nullopt},  // a two-digit year
      {utc, "700101240000Z", std::nullopt},
      {utc, "700101005960Z", std::nullopt},
      {utc, "70010100000 Z", std::nullopt},
      {der::tags::printable_string, "700101000000Z", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string_view t = c.text;
    ByteVec encoded;
    // The header is built from the tag and the real text length, so even the bad rows are
    // well-formed DER and a refusal has to come from time() itself.
    der::append_header(encoded, c.tag, t.size());
    encoded.insert(encoded.end(), t.begin(), t.end());
    const auto got = crypto::x509::time(*der::read_single(encoded));
    // Turning the result into an optional lets one comparison check both the value and the
    // refusal.
    EXPECT_EQ(got ? std::optional(*got) : std::nullopt, c.seconds);
  }
}

TEST(X509View, ReadsValidityKeyBitsAndTheCaFlag) {
  const ByteVec old_leaf = der_of("leaf-since-1950.pem");
  const auto since_1950 = crypto::x509::view(old_leaf);
  ASSERT_TRUE(since_1950);
  const auto validity = crypto::x509::validity(*since_1950);
  ASSERT_TRUE(validity);
  // 1950-01-01, the earliest instant a two-digit year can express. The end below is 2100-01-01,
  // beyond 2049, the last year of that form, so it needs the four-digit one.
  EXPECT_EQ(validity->not_before, -631'152'000);
  EXPECT_EQ(validity->not_after, 4'102'444'800);

  struct Case {
    const char* cert;
    bool ca;
    // Size of the key inside the BIT STRING. A P-256 point is 1 + 32 + 32 = 65 bytes. The RSA 2048
    // key is a SEQUENCE: 4 header bytes, 4 + 257 for the modulus with its leading zero, and 5 for
    // a three-byte exponent, 270 in all.
    std::size_t key_bytes;
  };
  for (const Case& c : {Case{"ca.pem", true, 65}, Case{"intermediate-ca.pem", true, 65}, Case{"leaf-p256.pem", false, 65},
                        Case{"small-p256.pem", false, 65}, Case{"leaf-rsa2048.pem", false, 270}}) {
    SCOPED_TRACE(c.cert);
    const ByteVec der_bytes = der_of(c.cert);
    const auto v = crypto::x509::view(der_bytes);
    ASSERT_TRUE(v);
    EXPECT_EQ(crypto::x509::is_ca(*v), c.ca);
    const auto key = crypto::x509::public_key_bits(*v);
    ASSERT_TRUE(key);
    // These keys are whole bytes, so the BIT STRING must declare no unused bits at its end.
    EXPECT_EQ(key->unused_bits, 0);
    EXPECT_EQ(key->bytes.size(), c.key_bytes);
  }
}

// The DER SubjectPublicKeyInfo of a fixture key, written by libcrypto,
// with EC parameters spelled out when asked.
ByteVec spki_of_key(std::string_view key_fixture_name, bool explicit_curve = false) {
  const std::string pem = key_fixture(key_fixture_name);
  // The memory BIO reads pem in place without copying it, so pem has to live until BIO_free.
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  // Must come before i2d_PUBKEY, which then writes the curve's field, coefficients and generator
  // in place of its object identifier.
  if (explicit_curve) EVP_PKEY_set_utf8_string_param(key, "encoding", "explicit");
  unsigned char* out = nullptr;
  const int n = i2d_PUBKEY(key, &out);
  // i2d_PUBKEY returns zero or less on failure; the result is then empty, and the caller's check
  // for an empty key catches it.
  ByteVec spki(out, out + (n > 0 ? n : 0));
  OPENSSL_free(out);
  EVP_PKEY_free(key);
  BIO_free(bio);
  return spki;
}

// Returns a copy of the whole SubjectPublicKeyInfo, header included, since d ends with this
// function.
ByteVec spki_of_cert(std::string_view cert) {
  const ByteVec d = der_of(cert);
  const auto v = crypto::x509::view(d);
  return ByteVec(v->spki.encoding.begin(), v->spki.encoding.end());
}

TEST(PublicKey, ChecksSignaturesOfRsaAndNamedP256KeysOnly) {
  struct Case {
    const char* name;
    ByteVec spki;
    std::optional<crypto::KeyKind> kind;
    // Compared only when the key loads; the zero in the refused rows is never looked at.
    std::uint64_t bits;
  };
  // Loading sets no size policy here: 2047 and 4097 bits are accepted and reported exactly, so a
  // caller that wants limits has to apply them to bits(). P-256 with its parameters spelled out is
  // refused although the curve is the same, because only the named form counts. The last row is an
  // empty SEQUENCE, valid DER without a key.
  const Case cases[] = {
      {"RSA 2048", spki_of_cert("leaf-rsa2048.pem"), crypto::KeyKind::rsa, 2048},
      {"RSA 2047", spki_of_cert("leaf-rsa2047.pem"), crypto::KeyKind::rsa, 2047},
      {"RSA 4097", spki_of_key("rsa4097.pem"), crypto::KeyKind::rsa, 4097},
      {"P-256", spki_of_cert("leaf-p256.pem"), crypto::KeyKind::ec_p256, 256},
      {"P-256, explicit parameters", spki_of_key("p256.pem", true), std::nullopt, 0},
      {"P-384", spki_of_key("p384.pem"), std::nullopt, 0},
      {"Ed25519", spki_of_key("ed25519.pem"), std::nullopt, 0},
      {"not a key", ByteVec{0x30, 0x00}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty key would be refused as well, and a fixture that failed to load could then pass for
    // an expected refusal.
    ASSERT_FALSE(c.spki.empty());
    const auto key = crypto::PublicKey::from_spki(c.spki);
    EXPECT_EQ(key ? std::optional(key->kind()) : std::nullopt, c.kind);
    if (key) {
      EXPECT_EQ(key->bits(), c.bits);
    }
  }
  const auto data = bytes_of("to be signed");
  const auto rsa = crypto::PublicKey::from_spki(spki_of_cert("leaf-rsa2048.pem"));
  const auto ec = crypto::PublicKey::from_spki(spki_of_cert("leaf-p256.pem"));
  // The private keys are the counterparts of the certificates' public keys, so signing and
  // verifying meet across two separate fixtures.
  ByteVec rsa_sig = *crypto::SigningKey::from_pkcs8(der_of("rsa2048.pem"), crypto::KeyKind::rsa)->sign(data);
  ByteVec ec_sig = *crypto::SigningKey::from_pkcs8(der_of("p256.pem"), crypto::KeyKind::ec_p256)->sign(data);
  EXPECT_TRUE(rsa->verify(data, rsa_sig));
  EXPECT_TRUE(ec->verify(data, ec_sig));
  // A signature of the other algorithm must come back as a plain false.
  EXPECT_FALSE(ec->verify(data, rsa_sig));
  EXPECT_FALSE(rsa->verify(data, ec_sig));
  EXPECT_FALSE(rsa->verify(bytes_of("to be signed!"), rsa_sig));
  // Flipping the lowest bit of the last byte keeps the length. In the ECDSA signature that byte
  // belongs to the value of s, so the DER still parses and it is the arithmetic that must fail.
  rsa_sig.back() ^= 1;
  ec_sig.back() ^= 1;
  EXPECT_FALSE(rsa->verify(data, rsa_sig));
  EXPECT_FALSE(ec->verify(data, ec_sig));
}

// Whether libcrypto verifies `sig` over `data` with the key of a certificate.
bool verifies(std::string_view cert_fixture, crypto::Bytes data, const ByteVec& sig) {
  const ByteVec cert = der_of(cert_fixture);
  const unsigned char* p = cert.data();
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(cert.size()));
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Success is exactly 1, as these calls may report failure as 0 or as a negative number.
  // X509_get0_pubkey lends the key, which goes away with x.
  const bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, X509_get0_pubkey(x)) == 1 &&
                  EVP_DigestVerify(ctx, sig.data(), sig.size(), data.data(), data.size()) == 1;
  EVP_MD_CTX_free(ctx);
  X509_free(x);
  return ok;
}

TEST(SigningKey, SignsWithRsaAndEcdsa) {
  const auto data = bytes_of("to be signed");
  const auto rsa = crypto::SigningKey::from_pkcs8(der_of("rsa2048.pem"), crypto::KeyKind::rsa);
  ASSERT_TRUE(rsa);
  const auto rsa_sig = rsa->sign(data);
  ASSERT_TRUE(rsa_sig);
  // An RSA signature is as long as the modulus: 2048 / 8 = 256 bytes.
  EXPECT_EQ(rsa_sig->size(), 256u);
  EXPECT_EQ(rsa->sign(data), rsa_sig);  // PKCS#1 v1.5 is deterministic
  EXPECT_TRUE(verifies("leaf-rsa2048.pem", data, *rsa_sig));

  const auto ec = crypto::SigningKey::from_pkcs8(der_of("p256.pem"), crypto::KeyKind::ec_p256);
  ASSERT_TRUE(ec);
  const auto ec_sig = ec->sign(data);
  ASSERT_TRUE(ec_sig);
  // An ECDSA signature is a DER SEQUENCE of r and s. Its length varies with the two integers, so
  // the test checks its shape and not its size.
  EXPECT_EQ((*ec_sig)[0], 0x30);
  EXPECT_TRUE(der::is_single(*ec_sig));
  EXPECT_TRUE(verifies("leaf-p256.pem", data, *ec_sig));
}

TEST(SigningKey, RefusesAKeyOfAnotherKind) {
  EXPECT_FALSE(crypto::SigningKey::from_pkcs8(der_of("rsa2048.pem"), crypto::KeyKind::ec_p256));
  // P-384 is also an elliptic curve key, so the check has to reach the curve and not stop at the
  // algorithm.
  EXPECT_FALSE(crypto::SigningKey::from_pkcs8(der_of("p384.pem"), crypto::KeyKind::ec_p256));
  EXPECT_FALSE(crypto::SigningKey::from_pkcs8(der_of("p256.pem"), crypto::KeyKind::rsa));
  // A certificate is no PKCS#8 structure at all.
  EXPECT_FALSE(crypto::SigningKey::from_pkcs8(der_of("ca.pem"), crypto::KeyKind::rsa));
}

TEST(Pbes2, DecryptsWithTheRightPassphraseOnly) {
  const std::string pass = key_fixture("passphrase.txt");
  const auto plain = crypto::pbes2_decrypt(der_of("rsa2048-scrypt.pem"), bytes_of(pass));
  ASSERT_TRUE(plain);
  // Decryption yields the same bytes as the unencrypted fixture, so the plaintext can go straight
  // to SigningKey::from_pkcs8.
  EXPECT_EQ(ByteVec(plain->begin(), plain->end()), der_of("rsa2048.pem"));
  const auto ec = crypto::pbes2_decrypt(der_of("p256-pbkdf2.pem"), bytes_of(pass));
  ASSERT_TRUE(ec);
  EXPECT_EQ(ByteVec(ec->begin(), ec->end()), der_of("p256.pem"));
  EXPECT_FALSE(crypto::pbes2_decrypt(der_of("p256-pbkdf2.pem"), bytes_of("wrong")));
  EXPECT_FALSE(crypto::pbes2_decrypt(der_of("p256-pbkdf2.pem"), bytes_of("")));
  // A key that was never encrypted is refused, not passed through, so callers must tell the two
  // forms apart first.
  EXPECT_FALSE(crypto::pbes2_decrypt(der_of("p256.pem"), bytes_of(pass)));
}

}  // namespace
