// Strict UTF-8 decoding and encoding. Malformed input decodes to U+FFFD, one
// replacement per maximal ill-formed subpart, so every byte string has one
// well-defined reading and whatever is written back out is valid UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vornask::platform::utf8 {

inline constexpr char32_t replacement = 0xFFFD;

struct Decoded {
  char32_t cp;      // the scalar value, or U+FFFD for a malformed sequence
  std::size_t len;  // bytes consumed, at least 1
  bool valid;       // false when the bytes were malformed
};

// Decodes the sequence that starts at byte `i` (which must be < s.size()).
// Overlong forms, surrogates and values past U+10FFFF are malformed.
Decoded decode_at(std::string_view s, std::size_t i);

// Appends the UTF-8 encoding of a scalar value (U+FFFD for anything else).
void append(std::string& out, char32_t cp);

// The offset of the first byte that does not start a well-formed sequence,
// or nothing when the whole text is UTF-8.
std::optional<std::size_t> first_invalid(std::string_view bytes);

inline bool is_valid(std::string_view bytes) { return !first_invalid(bytes).has_value(); }

}  // namespace vornask::platform::utf8
