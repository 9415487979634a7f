/*
 * Searches a parsed tree depth first for a NaN or infinite float and stops at the first;
 * ensure_finite turns a hit into an error naming the input, not the place.
 */
#include "parse/yaml_guard.hpp"

#include <cmath>

namespace vornask::parse {

using platform::yaml::Kind;

bool has_non_finite(const platform::yaml::Node& value) {
  switch (value.kind()) {
    case Kind::Float:
      return !std::isfinite(value.float_value());
    case Kind::Sequence:
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (has_non_finite(value.element(i))) return true;
      }
      return false;
    case Kind::Mapping:
      for (std::size_t i = 0; i < value.size(); ++i) {
        // A key is a node like a value, so it gets the same recursive search.
        if (has_non_finite(value.key(i)) || has_non_finite(value.value(i))) return true;
      }
      return false;
    default:
      return false;
  }
}

Check ensure_finite(const platform::yaml::Node& value, What what) {
  if (has_non_finite(value)) return std::unexpected(CoreError::non_finite(what));
  return {};
}

}  // namespace vornask::parse
