/*
 * Walks a value tree depth first and stops at the first mapping key that is not a string. Each
 * descent pushes one trail step and pops it before the result is looked at, so the caller's trail
 * is unchanged on failure too. key_name is the test for a string key, and the nesting and item
 * walks use it as well, to pass over entries with other keys.
 */
#include "parse/keys.hpp"

#include <string>

namespace vornask::parse {

using platform::yaml::Kind;
using platform::yaml::Node;

namespace {

// How a refused key is named in the message.
std::string key_kind(const Node& key) {
  switch (key.kind()) {
    case Kind::Null: return "`null`";
    case Kind::Bool: return key.boolean() ? "`true`" : "`false`";
    case Kind::UInt: return "`" + std::to_string(key.unsigned_value()) + "`";
    case Kind::NegInt: return "`" + std::to_string(key.negative_value()) + "`";
    case Kind::Float: return "`" + platform::yaml::float_text(key.float_value()) + "`";
    case Kind::Sequence: return "a sequence";
    case Kind::Mapping: return "a mapping";
    case Kind::String: break;
  }
  return "`" + std::string(key.text()) + "`";
}

}  // namespace

std::optional<std::string_view> key_name(const Node& node) {
  if (node.kind() != Kind::String) return std::nullopt;
  return node.text();
}

Check walk_keys(const Node& value, Trail& trail) {
  if (value.kind() == Kind::Sequence) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      trail.push_index(i);
      auto r = walk_keys(value.element(i), trail);
      trail.pop();
      if (!r) return r;
    }
  } else if (value.kind() == Kind::Mapping) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto key = key_name(value.key(i));
      if (!key) {
        // Spelled before any step is pushed for the entry, so the path is that of the mapping
        // holding the key; the key itself appears only in the message.
        return std::unexpected(CoreError::at(
            What::template_, trail.spell(),
            "mapping key " + key_kind(value.key(i)) +
                " is not a string; every template key must be one (quote it if it is a name)"));
      }
      trail.push_key(*key);
      auto r = walk_keys(value.value(i), trail);
      trail.pop();
      if (!r) return r;
    }
  }
  return {};
}

Check check_template_keys(const Node& value) {
  Trail trail;
  return walk_keys(value, trail);
}

}  // namespace vornask::parse
