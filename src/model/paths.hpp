// Document paths of the nodes that findings name.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace vornask::model {

// `prefix[index]`.
inline std::string indexed(std::string_view prefix, std::size_t index) {
  // One allocation of the final size: item walks spell this for every item.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  std::string out;
  out.reserve(prefix.size() + static_cast<std::size_t>(end - digits) + 2);
  out.append(prefix);
  out += '[';
  out.append(digits, end);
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
