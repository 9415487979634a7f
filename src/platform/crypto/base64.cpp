/*
 * Converts between bytes and base64 text in 24-bit groups, three bytes against four characters.
 * The alphabet string is the one source for both directions, since the reverse table is built from
 * it at compile time. The two public decoders share one template, so the same strict checks apply
 * whichever buffer type receives the bytes.
 */
#include "platform/crypto/base64.hpp"

#include <array>

namespace vornask::platform::crypto::base64 {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> make_values() {
  std::array<std::int8_t, 256> v{};
  // -1 marks bytes outside the alphabet, '=' among them, so padding before the expected place
  // fails the digit lookup.
  v.fill(-1);
  for (std::size_t i = 0; i < alphabet.size(); ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  return v;
}
constexpr std::array<std::int8_t, 256> values = make_values();

template <class Out>
std::optional<Out> decode_to(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  Out out;
  // An upper bound, at most two bytes over when padded, so push_back never reallocates.
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::size_t digits = last ? 4 - pad : 4;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      std::int8_t d = 0;
      if (k < digits) {
        d = values[static_cast<unsigned char>(text[i + k])];
        if (d < 0) return std::nullopt;
      }
      // Padding positions shift in zeros, which keeps the output bytes at fixed places: "QQ=="
      // gives 16, 16, 0, 0, so group is 0x410000 and its top byte 0x41 is the one byte emitted.
      group = group << 6 | static_cast<std::uint32_t>(d);
    }
    // The bits below the last byte a short group encodes must be zero.
    if ((digits == 2 && (group & 0xFFFF) != 0) || (digits == 3 && (group & 0xFF) != 0)) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (digits >= 3) out.push_back(static_cast<std::uint8_t>(group >> 8));
    if (digits == 4) out.push_back(static_cast<std::uint8_t>(group));
  }
  return out;
}

}  // namespace

std::string encode(Bytes data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, data.size() - i);
    std::uint32_t group = static_cast<std::uint32_t>(data[i]) << 16;
    if (n > 1) group |= static_cast<std::uint32_t>(data[i + 1]) << 8;
    if (n > 2) group |= data[i + 2];
    out.push_back(alphabet[group >> 18 & 63]);
    out.push_back(alphabet[group >> 12 & 63]);
    out.push_back(n > 1 ? alphabet[group >> 6 & 63] : '=');
    out.push_back(n > 2 ? alphabet[group & 63] : '=');
  }
  return out;
}

std::optional<ByteVec> decode(std::string_view text) { return decode_to<ByteVec>(text); }
std::optional<SecretBytes> decode_secret(std::string_view text) { return decode_to<SecretBytes>(text); }

}  // namespace vornask::platform::crypto::base64
