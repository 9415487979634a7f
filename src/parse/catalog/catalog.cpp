/*
 * Builds the path tables from a parsed definitions tree and answers lookups on them. The build
 * hands each root property to flatten, which fills both tables; the const queries then only read
 * them. Paths match by exact text, and a miss comes back as a null pointer, false or an empty
 * optional.
 */
#include "parse/catalog/catalog.hpp"

#include "parse/catalog/flatten.hpp"
#include "parse/definitions/definitions.hpp"

namespace vornask::parse {

Catalog Catalog::from_definitions(const Definitions& definitions) {
  Catalog catalog;
  // Root keys start paths with no prefix, so `name` inside the object `customer` is found as
  // `customer.name`; the object itself gets no entry.
  for (const auto& [key, node] : definitions.properties) flatten(key, node, catalog);
  return catalog;
}

const FieldSpec* Catalog::scalar(std::string_view path) const {
  const auto it = scalars.find(path);
  return it == scalars.end() ? nullptr : &it->second;
}

bool Catalog::contains(std::string_view path) const { return scalars.contains(path) || arrays.contains(path); }

bool Catalog::is_array(std::string_view path) const { return arrays.contains(path); }

// Non-null for an array group even when its element is Opaque. The pointer refers into this
// catalog and must not outlive it.
const ArrayElement* Catalog::array_element(std::string_view path) const {
  const auto it = arrays.find(path);
  return it == arrays.end() ? nullptr : &it->second.element;
}

const FieldSpec* Catalog::array_field(std::string_view array_path, std::string_view key) const {
  const auto group = arrays.find(array_path);
  if (group == arrays.end()) return nullptr;
  const auto it = group->second.fields.find(key);
  return it == group->second.fields.end() ? nullptr : &it->second;
}

bool Catalog::row_array(std::string_view array_path, std::string_view key) const {
  const auto group = arrays.find(array_path);
  return group != arrays.end() && group->second.nested_arrays.contains(key);
}

std::optional<std::string> Catalog::resolve_array_path(std::optional<std::string_view> parent,
                                                       std::string_view key) const {
  std::string path = parent ? join(*parent, key) : std::string(key);
  if (!arrays.contains(path)) return std::nullopt;
  return path;
}

}  // namespace vornask::parse
