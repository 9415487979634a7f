/*
 * Checks a font pack id byte by byte against explicit ASCII ranges, so the C locale has no
 * influence and multi-byte UTF-8 characters are refused.
 */
#include "formatter/lang/fonts/pack_id.hpp"

#include <algorithm>

namespace vornask::formatter::lang::fonts::pack_id {

bool valid_pack_id(std::string_view id) {
  const auto allowed = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  };
  return !id.empty() && id.size() <= max_length && std::ranges::all_of(id, allowed);
}

}  // namespace vornask::formatter::lang::fonts::pack_id
