/*
 * Finds where a text stops being UTF-8 by stepping from one sequence start to the next.
 */
#include "capi/text.hpp"

#include "platform/utf8/utf8.hpp"

namespace vornask::capi {

std::optional<std::size_t> invalid_utf8_at(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // An ASCII byte is a whole sequence, so it needs no decoding.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    platform::utf8::Decoded d = platform::utf8::decode_at(bytes, i);
    if (!d.valid) {
      return i;
    }
    i += d.len;
  }
  return std::nullopt;
}

}  // namespace vornask::capi
