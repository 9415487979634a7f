/*
 * Enforces the limits in two passes that both stop at the first failure. The first runs on the
 * untyped tree, where for_each_property and depth_node call each other down through `properties`
 * and `items`, so excessive nesting is refused before the typed readers recurse. The second,
 * check_shape, walks the typed record and checks node count, enum entries and which keys fit which
 * type. Both build the dotted path of the current node as they descend, so an error names the
 * place where it arose.
 */
#include "parse/definitions/shape.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace vornask::parse {

using platform::yaml::Kind;
using platform::yaml::Node;

namespace {

std::unexpected<CoreError> fail(std::string_view path, std::string_view detail) {
  return std::unexpected(CoreError::at(What::definitions, path, detail));
}

}  // namespace

Check check_depth(const Node& root) { return for_each_property(root, "properties", 1); }

Check for_each_property(const Node& value, std::string_view prefix, std::uint64_t depth) {
  // A value of the wrong kind ends the walk without an error, as this pass judges depth alone and
  // leaves kinds to the typed read.
  if (value.kind() != Kind::Mapping) return {};
  const Node* properties = value.find("properties");
  if (properties == nullptr || properties->kind() != Kind::Mapping) return {};
  // String keys in byte order first, then the others in document order.
  std::vector<std::size_t> named;
  std::vector<std::size_t> unnamed;
  for (std::size_t i = 0; i < properties->size(); ++i) {
    (properties->key(i).kind() == Kind::String ? named : unnamed).push_back(i);
  }
  // Equal keys keep document order: the indices break the tie.
  std::sort(named.begin(), named.end(), [&](std::size_t a, std::size_t b) {
    // Text compares by unsigned byte, the same order as the std::map in the typed record, so both
    // passes visit string keys alike.
    const std::string_view ka = properties->key(a).text();
    const std::string_view kb = properties->key(b).text();
    return ka < kb || (ka == kb && a < b);
  });
  const std::string base = std::string(prefix) + ".";
  for (const std::size_t i : named) {
    if (auto r = depth_node(properties->value(i), base + std::string(properties->key(i).text()), depth); !r) return r;
  }
  for (const std::size_t i : unnamed) {
    // A key that is not a string has no text to show, so the path carries a question mark in its
    // place.
    if (auto r = depth_node(properties->value(i), base + "?", depth); !r) return r;
  }
  return {};
}

Check depth_node(const Node& value, std::string_view path, std::uint64_t depth) {
  // Tested before descending, which also bounds this recursion. Root properties are depth 1, and
  // each step through `items` or `properties` adds one: for `a.items.properties.b`, `a` is 1, its
  // items 2 and `b` 3. Depth 16 passes and 17 fails.
  if (depth > max_depth) return fail(path, "schema nests deeper than " + std::to_string(max_depth) + " levels");
  const std::string own(path);
  if (value.kind() == Kind::Mapping) {
    if (const Node* items = value.find("items")) {
      if (auto r = depth_node(*items, own + ".items", depth + 1); !r) return r;
    }
  }
  return for_each_property(value, own + ".properties", depth + 1);
}

Check check_shape(const Definitions& definitions) {
  if (definitions.type != SchemaType::object) {
    return fail("type", "the definitions root must be `type: object` with `properties`");
  }
  if (auto r = check_required_declared("required", definitions.required, definitions.properties); !r) return r;
  // One counter is passed by reference through the whole walk, so the limit covers the entire
  // document and not each root property.
  std::uint64_t counter = 0;
  for (const auto& [key, node] : definitions.properties) {
    if (auto r = check_node(counter, "properties." + key, node); !r) return r;
  }
  return {};
}

Check check_node(std::uint64_t& counter, const std::string& path, const Schema& node) {
  // Counts the node before comparing, so the 4096th is accepted and the 4097th is refused. Array
  // items count as nodes like properties do.
  if (++counter > max_nodes) {
    return fail(path, "definitions declare more than " + std::to_string(max_nodes) + " schema nodes");
  }
  if (node.enum_) {
    if (node.enum_->size() > max_enum_entries) {
      return fail(path, "`enum` lists more than " + std::to_string(max_enum_entries) + " values");
    }
    for (const auto& entry : *node.enum_) {
      const auto* pair = entry.labeled();
      // Bare members are not restricted here, so a bare list passes; only the `value` of a labeled
      // pair must be a scalar.
      if (pair == nullptr) continue;
      const auto& v = pair->value.v;
      if (std::holds_alternative<platform::json::Array>(v) || std::holds_alternative<platform::json::Object>(v)) {
        return fail(path, "a labeled `enum` entry needs a scalar `value`");
      }
    }
  }
  const bool object = node.type == SchemaType::object;
  if (!node.properties.empty() && !object) return fail(path, "`properties` requires `type: object`");
  if (node.properties.empty() && !object && !node.required.empty()) {
    return fail(path, "`required` requires `type: object`");
  }
  // Past the two checks above, a node that is not an object has neither properties nor required
  // names, so this can fail only for objects.
  if (auto r = check_required_declared(path, node.required, node.properties); !r) return r;
  if (node.items) {
    if (node.type != SchemaType::array) return fail(path, "`items` requires `type: array`");
    if (auto r = check_node(counter, path + ".items", *node.items); !r) return r;
  }
  for (const auto& [key, child] : node.properties) {
    if (auto r = check_node(counter, path + ".properties." + key, child); !r) return r;
  }
  return {};
}

Check check_required_declared(std::string_view path, std::span<const std::string> names,
                              const std::map<std::string, Schema>& properties) {
  // An empty list passes. The error carries the path of the node that owns the list, not the
  // missing name, and a name listed twice is accepted.
  for (const auto& name : names) {
    if (!properties.contains(name)) return fail(path, "`required` names a key that is not a declared property");
  }
  return {};
}

}  // namespace vornask::parse
