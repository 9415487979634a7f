// Key files and certificates on arbitrary bytes. Besides not crashing: every
// refusal is one UTF-8 line; a key that reads signs or says it could not (a
// key whose numbers do not fit together loads but fails to sign); a
// container that builds encodes as one DER value whose signed attributes are
// the 77 bytes of the fixed set; the same bytes give the same answers twice
// (signature bytes aside, since ECDSA draws a fresh nonce).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "check.hpp"
#include "platform/crypto/der.hpp"
#include "signing/cms.hpp"
#include "signing/key.hpp"

namespace {

using namespace vornask::signing;
using vornask::fuzz::require;
using vornask::fuzz::require_line;

std::string run(const Bytes input) {
  std::string log;
  if (const auto key = PrivateKey::from_pem(input, std::nullopt)) {
    const auto signature = key->sign(input);
    require(signature ? !signature->empty() : signature.error().kind == KeyError::Kind::SigningFailed,
            "a key that reads signs, or says signing failed");
    log += signature ? "signed" : signature.error().text();
  } else {
    require_line(key.error().text(), "a key refusal on one UTF-8 line");
    log += key.error().text();
  }
  log += "\n";
  auto container = SignatureContainer::new_(input, Digest{}, SignatureAlgorithm::EcdsaP256Sha256);
  if (!container) {
    require_line(container.error().text(), "a certificate refusal on one UTF-8 line");
    return log + container.error().text();
  }
  const auto to_be_signed = container->to_be_signed();
  require(to_be_signed && to_be_signed->size() == 77, "77 bytes of signed attributes");
  const auto encoded = std::move(*container).finish(*to_be_signed);
  require(encoded && vornask::platform::crypto::der::is_single(*encoded), "one DER value");
  return log + std::string(encoded->begin(), encoded->end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vornask::fuzz::same_answer_twice(Bytes(data, size), run);
  return 0;
}
