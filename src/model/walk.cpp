/*
 * Builds index suffixes for document paths and collects an item's nested lists into a vector.
 */
#include "model/walk.hpp"

#include <charconv>

namespace vornask::model {

void detail::append_index(std::string& path, std::size_t index) {
  // The largest 64-bit index has 20 digits, so 24 characters are enough.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  path += '[';
  path.append(digits, end);
  path += ']';
}

std::vector<NestedList> nested_lists(const Item& item, std::string_view path) {
  std::vector<NestedList> out;
  std::string buffer(path);
  detail::each_nested(item, buffer, [&](std::span<const Item> items, std::optional<std::string_view> element) {
    // The path is copied because each_nested cuts the buffer back after this call; `items` and
    // `element` still point into the item.
    out.push_back({buffer, items, element});
  });
  return out;
}

}  // namespace vornask::model
