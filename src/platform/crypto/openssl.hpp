// Owning handles over libcrypto objects, for the sources of this module
// (its public headers do not mention libcrypto).
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace vornask::platform::crypto::openssl {

template <class T>
struct Free;
template <>
struct Free<EVP_PKEY> {
  void operator()(EVP_PKEY* p) const noexcept { EVP_PKEY_free(p); }
};
template <>
struct Free<EVP_MD_CTX> {
  void operator()(EVP_MD_CTX* p) const noexcept { EVP_MD_CTX_free(p); }
};
template <>
struct Free<X509> {
  void operator()(X509* p) const noexcept { X509_free(p); }
};
template <>
struct Free<X509_SIG> {
  void operator()(X509_SIG* p) const noexcept { X509_SIG_free(p); }
};
template <>
struct Free<PKCS8_PRIV_KEY_INFO> {
  void operator()(PKCS8_PRIV_KEY_INFO* p) const noexcept { PKCS8_PRIV_KEY_INFO_free(p); }
};

template <class T>
using Ptr = std::unique_ptr<T, Free<T>>;

// Drops whatever libcrypto queued on this thread's error list, so a failed
// call leaves nothing behind for the next one to trip over.
void clear_errors() noexcept;

}  // namespace vornask::platform::crypto::openssl
