/*
 * Converts between UTF-8 bytes and code points. decode_at does the strict checking for one
 * sequence, and first_invalid walks a text with it, skipping ASCII first; append goes the other
 * way.
 */
#include "platform/utf8/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace vornask::platform::utf8 {

Decoded decode_at(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1, true};

  // The lead byte fixes the length and the allowed range of the second byte;
  // the narrower ranges after E0, ED, F0 and F4 exclude overlong forms,
  // surrogates and values past U+10FFFF.
  std::size_t len = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {replacement, 1, false};
  }

  for (std::size_t k = 1; k < len; ++k) {
    // A cut-off sequence consumes only the k bytes that were there.
    if (i + k >= s.size()) return {replacement, k, false};
    const auto b = static_cast<unsigned char>(s[i + k]);
    // The offending byte is left unconsumed, so the next call starts on it: E2 82 41 gives a
    // replacement of length 2, then 41 decodes as a letter.
    if (b < lo || b > hi) return {replacement, k, false};
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
    // The narrowed range holds for the second byte only; later ones take the full 80 to BF.
    lo = 0x80;
    hi = 0xBF;
  }
  return {cp, len, true};
}

void append(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so U+D800 goes out as the three bytes of U+FFFD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = replacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::optional<std::size_t> first_invalid(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Runs of ASCII, which most texts are, eight bytes at a time.
    std::uint64_t word;
    // The size test comes first so the copy stays in bounds, and memcpy allows an unaligned i. The
    // mask tests the top bit of each byte, so byte order does not matter.
    if (i + 8 <= bytes.size() && (std::memcpy(&word, bytes.data() + i, 8), (word & 0x8080808080808080ULL) == 0)) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const Decoded d = decode_at(bytes, i);
    if (!d.valid) return i;
    i += d.len;
  }
  return std::nullopt;
}

}  // namespace vornask::platform::utf8
