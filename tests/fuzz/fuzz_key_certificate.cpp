// Key files and certificates on arbitrary bytes. Besides not crashing, a
// key that reads must sign, and a container that builds must encode as one
// DER value whose signed attributes are the 77 bytes of the fixed set.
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
  if (const auto key = PrivateKey::from_pem(input, std::nullopt)) require(key->sign(input).has_value());
  auto container = SignatureContainer::new_(input, Digest{}, SignatureAlgorithm::EcdsaP256Sha256);
  if (container) {
    const auto to_be_signed = container->to_be_signed();
    require(to_be_signed && to_be_signed->size() == 77);
    const auto encoded = std::move(*container).finish(*to_be_signed);
    require(encoded && vornask::platform::crypto::der::is_single(*encoded));
  }
  return 0;
}
