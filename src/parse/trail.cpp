/*
 * Spells a trail's first steps as text, with no dot while the output is empty: key "a", index 2,
 * key "b" gives "a[2].b".
 */
#include "parse/trail.hpp"

namespace vornask::parse {

std::string Trail::spell_to(std::size_t n) const {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (const auto* key = std::get_if<std::string_view>(&steps_[i])) {
      if (!out.empty()) out += '.';
      out.append(*key);
    } else {
      out.append("[").append(std::to_string(std::get<std::size_t>(steps_[i]))).append("]");
    }
  }
  return out;
}

}  // namespace vornask::parse
