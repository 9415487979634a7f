// Document paths of the nodes that findings name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vornask::model {

// `prefix[index]`.
inline std::string indexed(std::string_view prefix, std::size_t index) {
  std::string out(prefix);
  out += '[';
  out += std::to_string(index);
  out += ']';
  return out;
}

// `prefix` followed by `suffix` (which brings its own separator).
inline std::string joined(std::string_view prefix, std::string_view suffix) {
  std::string out(prefix);
  out += suffix;
  return out;
}

}  // namespace vornask::model
