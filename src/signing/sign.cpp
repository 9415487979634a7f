/*
 * Turns an input PDF into a signed one in two steps that can also be run apart. prepare_sign adds
 * the empty window and hashes everything around it; complete_sign writes the container into that
 * window. The window is outside the hash, so filling it leaves the digest valid. sign_document
 * joins the two, with the signer called in between.
 */
#include "signing/sign.hpp"

#include <limits>

namespace vornask::signing {

std::uint64_t PreparedSign::capacity() const {
  // A window too short for both brackets would make the subtraction below wrap.
  if (contents_end < contents_start + 2) return 0;
  // Counts the digits between the brackets: a window from 100 to 1126 has 1024 of them and holds
  // 512 bytes.
  return (contents_end - 1 - (contents_start + 1)) / 2;
}

Result<PreparedSign> prepare_sign(Bytes input, const PlaceholderOptions& options) {
  auto placeholder = append_signature_placeholder(input, options);
  if (!placeholder) return std::unexpected(std::move(placeholder.error()));
  PreparedSign prepared{std::move(*placeholder), {}};
  const std::vector<std::uint8_t>& file = prepared.bytes;
  // One hash over both ranges, in file order.
  platform::crypto::Sha256Stream hash;
  // Takes the numbers as start and length pairs: [0, 100, 1126, 74] hashes bytes 0 to 99, then
  // 1126 to 1199.
  for (std::size_t i = 0; i < 4; i += 2) {
    const std::uint64_t start = prepared.byte_range[i];
    const std::uint64_t length = prepared.byte_range[i + 1];
    // Tested before adding, so that a wrapped sum cannot pass the size test below.
    if (length > std::numeric_limits<std::uint64_t>::max() - start) {
      return std::unexpected(SigningError::out_of_range(start, "a signed range that runs past the end of the address space"));
    }
    if (start + length > file.size()) {
      return std::unexpected(SigningError::out_of_range(start, "a signed range that lies outside the prepared document"));
    }
    hash.update(Bytes(file).subspan(start, length));
  }
  prepared.digest = hash.finish();
  return prepared;
}

Result<ByteVec> complete_sign(PreparedSign prepared, Bytes container) {
  const std::uint64_t capacity = prepared.capacity();
  if (container.size() > capacity) return std::unexpected(SigningError::signature_too_large(container.size(), capacity));
  static constexpr char digits[] = "0123456789ABCDEF";
  // Starts after the "<". Each byte fills two digits, so 0x3A is written as "3A", and the size
  // test above keeps the loop short of the ">".
  std::uint8_t* out = prepared.bytes.data() + prepared.contents_start + 1;
  for (std::uint8_t b : container) {
    *out++ = static_cast<std::uint8_t>(digits[b >> 4]);
    *out++ = static_cast<std::uint8_t>(digits[b & 0x0F]);
  }
  return std::move(prepared.bytes);
}

Result<ByteVec> sign_document(Bytes input, const Signer& signer, const PlaceholderOptions& options) {
  auto prepared = prepare_sign(input, options);
  if (!prepared) return std::unexpected(std::move(prepared.error()));
  const Bytes certificate = signer.certificate_pem();
  const SignatureAlgorithm algorithm = signer.algorithm();
  auto container = SignatureContainer::new_(certificate, prepared->digest, algorithm);
  if (!container) return std::unexpected(SigningError(SigningError::Cms{container.error()}));
  auto to_be_signed = container->to_be_signed();
  if (!to_be_signed) return std::unexpected(SigningError(SigningError::Cms{to_be_signed.error()}));
  // The signer gets the container's bytes to be signed, not the document or its digest. Its
  // failures are reported as Key errors, those of the container as Cms errors.
  auto signature = signer.sign(*to_be_signed);
  if (!signature) return std::unexpected(SigningError(SigningError::Key{signature.error()}));
  auto encoded = std::move(*container).finish(*signature);
  if (!encoded) return std::unexpected(SigningError(SigningError::Cms{encoded.error()}));
  return complete_sign(std::move(*prepared), *encoded);
}

}  // namespace vornask::signing
