/*
 * Finds the template item behind a failed typed read by reading items again one by one from the
 * generic tree. walk_items searches the tree and hands the elements of untagged `items` sequences
 * to failing_item, which calls walk_items in turn to look inside an item that fails. item_fault
 * starts the search and has offending_key name the key to blame.
 */
#include "parse/locate.hpp"

#include "model/item.hpp"
#include "parse/keys.hpp"
#include "platform/yaml/read.hpp"
#include "model/readers.hpp"

namespace vornask::parse {

namespace yaml = platform::yaml;
using yaml::Kind;

namespace {

yaml::Result<model::Item> read_item(const Node& node) { return yaml::read_tree(node, &model::read_item); }

// The opening of the reader's message for an unknown key.
std::string unknown_field_opening(std::string_view key) { return "unknown field `" + std::string(key) + "`,"; }

// The key whose removal cures the item, or at least the unknown-key failure.
std::optional<std::string> offending_key(const Node& item, std::string_view detail) {
  if (item.kind() != Kind::Mapping) return std::nullopt;
  for (std::size_t i = 0; i < item.size(); ++i) {
    const auto key = key_name(item.key(i));
    if (!key) continue;
    const std::string opening = unknown_field_opening(*key);
    if (detail.find(opening) == std::string_view::npos) continue;
    // Rereads the item without this one entry. The key is to blame if the read now succeeds, or
    // fails without naming the key as unknown.
    const yaml::MappingWithout rest(item, i);
    const auto reread = read_item(rest.node());
    if (reread || reread.error().message().find(opening) == std::string::npos) return std::string(*key);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ItemFault> item_fault(const Node& value, std::string_view message) {
  Trail trail;
  const auto found = walk_items(value, trail);
  // An item may fail for a reason other than the one reported; unless its error is part of
  // `message`, no fault is given.
  if (!found || message.find(found->detail) == std::string_view::npos) return std::nullopt;
  return ItemFault{found->path, offending_key(*found->item, found->detail)};
}

std::optional<Found> walk_items(const Node& value, Trail& trail) {
  if (value.kind() == Kind::Sequence) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      trail.push_index(i);
      auto found = walk_items(value.element(i), trail);
      trail.pop();
      if (found) return found;
    }
    return std::nullopt;
  }
  if (value.kind() != Kind::Mapping) return std::nullopt;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto key = key_name(value.key(i));
    if (!key) continue;
    const Node& child = value.value(i);
    trail.push_key(*key);
    std::optional<Found> found;
    // A tagged `items` sequence is searched like other values: its elements are not read as items
    // themselves.
    if (*key == "items" && child.kind() == Kind::Sequence && !child.tagged()) {
      for (std::size_t j = 0; j < child.size() && !found; ++j) found = failing_item(trail, j, child.element(j));
    } else {
      found = walk_items(child, trail);
    }
    trail.pop();
    if (found) return found;
  }
  return std::nullopt;
}

std::optional<Found> failing_item(Trail& trail, std::size_t index, const Node& item) {
  auto read = read_item(item);
  // An item that reads well is not searched further. Otherwise its own error is used only when
  // nothing inside it fails.
  if (read) return std::nullopt;
  trail.push_index(index);
  auto deeper = walk_items(item, trail);
  if (!deeper) deeper = Found{trail.spell(), read.error().message(), &item};
  trail.pop();
  return deeper;
}

}  // namespace vornask::parse
