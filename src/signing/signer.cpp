/*
 * Builds the signer only once the key has been read, and copies the certificate bytes so that the
 * caller's buffer need not outlive it.
 */
#include "signing/signer.hpp"

namespace vornask::signing {

std::expected<LocalPemSigner, KeyError> LocalPemSigner::new_(Bytes key_pem, std::optional<Bytes> passphrase,
                                                             Bytes certificate_pem) {
  auto key = PrivateKey::from_pem(key_pem, passphrase);
  if (!key) return std::unexpected(key.error());
  return LocalPemSigner(std::move(*key), ByteVec(certificate_pem.begin(), certificate_pem.end()));
}

}  // namespace vornask::signing
