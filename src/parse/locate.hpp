// The item locator: a typed read of a template can only report the body or a
// band item as a whole, so the failing item, and the key that makes it fail,
// are sought again in the generic value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "parse/error.hpp"
#include "parse/trail.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::parse {

using platform::yaml::Node;

// A failing item: its spelled path, its read error and the item itself.
struct Found {
  std::string path;
  std::string detail;
  const Node* item;
};

// The deepest failing item, when its error is the one in `message`.
std::optional<ItemFault> item_fault(const Node& value, std::string_view message);
// The first failing item below `value`, in document order.
std::optional<Found> walk_items(const Node& value, Trail& trail);
// `item` (element `index` of an `items` list) when it fails, or a failing
// item inside it.
std::optional<Found> failing_item(Trail& trail, std::size_t index, const Node& item);

}  // namespace vornask::parse
