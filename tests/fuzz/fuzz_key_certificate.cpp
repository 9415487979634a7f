// Key files and certificates on arbitrary bytes. Besides not crashing, a
// key that reads signs or says it could not (a key whose numbers do not fit
// together loads but fails to sign), and a container that builds encodes as
// one DER value whose signed attributes are the 77 bytes of the fixed set.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/crypto/der.hpp"
#include "signing/cms.hpp"
#include "signing/key.hpp"

namespace {

using namespace vornask::signing;

void require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes input(data, size);
  if (const auto key = PrivateKey::from_pem(input, std::nullopt)) {
    const auto signature = key->sign(input);
    require(signature ? !signature->empty() : signature.error().kind == KeyError::Kind::SigningFailed);
  }
  auto container = SignatureContainer::new_(input, Digest{}, SignatureAlgorithm::EcdsaP256Sha256);
  if (container) {
    const auto to_be_signed = container->to_be_signed();
    require(to_be_signed && to_be_signed->size() == 77);
    const auto encoded = std::move(*container).finish(*to_be_signed);
    require(encoded && vornask::platform::crypto::der::is_single(*encoded));
  }
  return 0;
}
