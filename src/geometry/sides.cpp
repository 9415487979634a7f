/*
 * Finds a side key's slot: `left` gives 3, `Top` gives 4.
 */
#include "geometry/read_sides.hpp"

namespace vornask::geometry {

std::size_t side_index(std::string_view key) {
  std::size_t i = 0;
  while (i < side_keys.size() && side_keys[i] != key) ++i;
  return i;
}

}  // namespace vornask::geometry
