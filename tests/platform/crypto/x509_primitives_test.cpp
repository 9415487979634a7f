// Certificate views and the libcrypto-backed primitives, on the committed
// fixtures.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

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

ByteVec der_of(std::string_view fixture) {
  auto block = crypto::pem::read_one(key_fixture(fixture));
  if (!block) throw std::runtime_error("fixture is not one PEM block");
  return ByteVec(block->der.begin(), block->der.end());
}


TEST(X509View, ReadsTheFieldsOfACertificate) {
  const ByteVec leaf = der_of("leaf-rsa2048.pem");
  const ByteVec ca = der_of("ca.pem");
  const auto v = crypto::x509::view(leaf);
  const auto c = crypto::x509::view(ca);
  ASSERT_TRUE(v);
  ASSERT_TRUE(c);
  EXPECT_EQ(v->version, 2u);
  EXPECT_EQ(ByteVec(v->serial.content.begin(), v->serial.content.end()), (ByteVec{0x10, 0x00}));  // 4096
  EXPECT_TRUE(std::ranges::equal(v->issuer.encoding, c->subject.encoding));
  EXPECT_TRUE(v->extensions.has_value());
  EXPECT_EQ(v->spki.tag, der::tags::sequence);

  // The view agrees with libcrypto on what it copies.
  const unsigned char* p = leaf.data();
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(leaf.size()));
  ASSERT_NE(x, nullptr);
  unsigned char* issuer = nullptr;
  const int issuer_len = i2d_X509_NAME(X509_get_issuer_name(x), &issuer);
  EXPECT_TRUE(std::ranges::equal(v->issuer.encoding, crypto::Bytes(issuer, static_cast<std::size_t>(issuer_len))));
  OPENSSL_free(issuer);
  X509_free(x);
}

TEST(X509View, RefusesWhatIsNotExactlyOneCertificate) {
  ByteVec leaf = der_of("leaf-p256.pem");
  EXPECT_TRUE(crypto::x509::library_accepts(leaf));
  ByteVec longer = leaf;
  longer.push_back(0);
  EXPECT_FALSE(crypto::x509::view(longer));
  EXPECT_FALSE(crypto::x509::library_accepts(longer));
  const ByteVec key = der_of("p256.pem");
  EXPECT_FALSE(crypto::x509::view(key));
  EXPECT_FALSE(crypto::x509::library_accepts(key));
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, leaf.size() / 2, leaf.size() - 1}) {
    const ByteVec part(leaf.begin(), leaf.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(crypto::x509::view(part)) << cut;
    EXPECT_FALSE(crypto::x509::library_accepts(part)) << cut;
  }
}

// Whether libcrypto verifies `sig` over `data` with the key of a certificate.
bool verifies(std::string_view cert_fixture, crypto::Bytes data, const ByteVec& sig) {
  const ByteVec cert = der_of(cert_fixture);
  const unsigned char* p = cert.data();
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(cert.size()));
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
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
  EXPECT_EQ(rsa_sig->size(), 256u);
  EXPECT_EQ(rsa->sign(data), rsa_sig);  // PKCS#1 v1.5 is deterministic
  EXPECT_TRUE(verifies("leaf-rsa2048.pem", data, *rsa_sig));

  const auto ec = crypto::SigningKey::from_pkcs8(der_of("p256.pem"), crypto::KeyKind::ec_p256);
  ASSERT_TRUE(ec);
  const auto ec_sig = ec->sign(data);
  ASSERT_TRUE(ec_sig);
  EXPECT_EQ((*ec_sig)[0], 0x30);
  EXPECT_TRUE(der::is_single(*ec_sig));
  EXPECT_TRUE(verifies("leaf-p256.pem", data, *ec_sig));
}

TEST(SigningKey, RefusesAKeyOfAnotherKind) {
  EXPECT_FALSE(crypto::SigningKey::from_pkcs8(der_of("rsa2048.pem"), crypto::KeyKind::ec_p256));
  EXPECT_FALSE(crypto::SigningKey::from_pkcs8(der_of("p384.pem"), crypto::KeyKind::ec_p256));
  EXPECT_FALSE(crypto::SigningKey::from_pkcs8(der_of("p256.pem"), crypto::KeyKind::rsa));
  EXPECT_FALSE(crypto::SigningKey::from_pkcs8(der_of("ca.pem"), crypto::KeyKind::rsa));
}

TEST(Pbes2, DecryptsWithTheRightPassphraseOnly) {
  const std::string pass = key_fixture("passphrase.txt");
  const auto plain = crypto::pbes2_decrypt(der_of("rsa2048-scrypt.pem"), bytes_of(pass));
  ASSERT_TRUE(plain);
  EXPECT_EQ(ByteVec(plain->begin(), plain->end()), der_of("rsa2048.pem"));
  const auto ec = crypto::pbes2_decrypt(der_of("p256-pbkdf2.pem"), bytes_of(pass));
  ASSERT_TRUE(ec);
  EXPECT_EQ(ByteVec(ec->begin(), ec->end()), der_of("p256.pem"));
  EXPECT_FALSE(crypto::pbes2_decrypt(der_of("p256-pbkdf2.pem"), bytes_of("wrong")));
  EXPECT_FALSE(crypto::pbes2_decrypt(der_of("p256-pbkdf2.pem"), bytes_of("")));
  EXPECT_FALSE(crypto::pbes2_decrypt(der_of("p256.pem"), bytes_of(pass)));
}

}  // namespace
