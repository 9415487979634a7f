// Lengths of texts as users count them: in Unicode scalar values.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/utf8/utf8.hpp"

namespace vornask::validate {

// A malformed sequence counts as one character.
inline std::size_t char_count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += platform::utf8::decode_at(text, i).len) ++n;
  return n;
}

}  // namespace vornask::validate
