// libcrypto's own CMS reader as an outside judge of the containers we write.
#pragma once

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <string>
#include <string_view>
#include <vector>

#include "key_fixtures.hpp"

namespace vornask::test {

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

}  // namespace vornask::test
