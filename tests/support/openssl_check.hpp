// libcrypto's own CMS reader as an outside judge of the containers we write.
#pragma once

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/key_fixtures.hpp"

namespace vornask::testing {

// The number of signed attributes, or -1 when libcrypto cannot read the
// container.
inline int cms_signed_attribute_count(const std::vector<std::uint8_t>& container) {
  const unsigned char* p = container.data();
  CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(container.size()));
  if (cms == nullptr) return -1;
  STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms);
  const int n = sk_CMS_SignerInfo_num(infos) == 1 ? CMS_signed_get_attr_count(sk_CMS_SignerInfo_value(infos, 0)) : -1;
  CMS_ContentInfo_free(cms);
  return n;
}

// Whether libcrypto verifies a detached container over `content`, with the
// certificate chain checked up to the CA of `anchor_fixture`. Leading bytes
// of `container` are read as one DER value; zero padding after it is ignored.
inline bool cms_verifies(const std::vector<std::uint8_t>& container, std::string_view content,
                         std::string_view anchor_fixture = "ca.pem") {
  const unsigned char* p = container.data();
  CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(container.size()));
  if (cms == nullptr) {
    ERR_clear_error();
    return false;
  }
  const std::string anchor = key_fixture(anchor_fixture);
  BIO* anchor_bio = BIO_new_mem_buf(anchor.data(), static_cast<int>(anchor.size()));
  X509* ca = PEM_read_bio_X509(anchor_bio, nullptr, nullptr, nullptr);
  X509_STORE* store = X509_STORE_new();
  X509_STORE_add_cert(store, ca);
  BIO* data = BIO_new_mem_buf(content.data(), static_cast<int>(content.size()));
  const bool ok = CMS_verify(cms, nullptr, store, data, nullptr, CMS_BINARY) == 1;
  ERR_clear_error();
  BIO_free(data);
  X509_STORE_free(store);
  X509_free(ca);
  BIO_free(anchor_bio);
  CMS_ContentInfo_free(cms);
  return ok;
}

// The signature of the one SignerInfo, or nothing.
inline std::vector<std::uint8_t> cms_signature(const std::vector<std::uint8_t>& container) {
  const unsigned char* p = container.data();
  CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(container.size()));
  std::vector<std::uint8_t> out;
  if (cms != nullptr) {
    STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms);
    if (sk_CMS_SignerInfo_num(infos) == 1) {
      const ASN1_OCTET_STRING* sig = CMS_SignerInfo_get0_signature(sk_CMS_SignerInfo_value(infos, 0));
      out.assign(ASN1_STRING_get0_data(sig), ASN1_STRING_get0_data(sig) + ASN1_STRING_length(sig));
    }
    CMS_ContentInfo_free(cms);
  }
  ERR_clear_error();
  return out;
}

// A signature over `data` by a fixture key (PKCS#8, unencrypted), as an
// outside signer would make it: SHA-256 with RSA PKCS#1 v1.5 or ECDSA.
inline std::vector<std::uint8_t> outside_signature(std::string_view key_fixture_name,
                                                   const std::vector<std::uint8_t>& data) {
  const std::string pem = key_fixture(key_fixture_name);
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  std::size_t len = 0;
  std::vector<std::uint8_t> sig;
  if (key != nullptr && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
      EVP_DigestSign(ctx, nullptr, &len, data.data(), data.size()) == 1) {
    sig.resize(len);
    if (EVP_DigestSign(ctx, sig.data(), &len, data.data(), data.size()) == 1) sig.resize(len);
  }
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(key);
  BIO_free(bio);
  return sig;
}

}  // namespace vornask::testing
