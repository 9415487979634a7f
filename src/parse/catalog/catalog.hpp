// The definitions flattened into lookup tables keyed by dotted path, so that
// later stages ask what is declared at a key without walking the schema.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "parse/definitions/schema.hpp"

namespace vornask::parse {
struct Definitions;
}

namespace vornask::parse {


// One declared leaf field, copied out of its schema node.
struct FieldSpec {
  std::vector<std::string> display_formats;
  // Labeled enum members; kept for string fields only.
  std::vector<std::pair<JsonValue, std::string>> labels;
  std::vector<JsonValue> enum_values;
  std::optional<std::string> currency;
  std::optional<std::string> unit;
  std::optional<std::string> display_format;
  std::optional<std::string> placeholder;
  std::optional<std::uint32_t> precision;
  FieldType field_type;
};

struct ArrayElement {
  enum class Kind : std::uint8_t { Object, Scalar, Opaque };
  Kind kind = Kind::Opaque;
  // The element's field when `kind` is Scalar.
  FieldSpec scalar;
};

// Exact-text hashing that also accepts string_view keys without a copy.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

struct ArrayGroup {
  ArrayElement element;
  // Leaf fields of an object element, by key relative to the element.
  TextMap<FieldSpec> fields;
  // Relative keys of the arrays inside the element object; each is also a
  // group of its own under "<array path>.<relative key>".
  TextSet nested_arrays;
};

struct Catalog {
  TextMap<FieldSpec> scalars;
  TextMap<ArrayGroup> arrays;

  static Catalog from_definitions(const Definitions& definitions);

  const FieldSpec* scalar(std::string_view path) const;
  bool contains(std::string_view path) const;
  bool is_array(std::string_view path) const;
  const ArrayElement* array_element(std::string_view path) const;
  const FieldSpec* array_field(std::string_view array_path, std::string_view key) const;
  bool row_array(std::string_view array_path, std::string_view key) const;
  // "parent.key" (or `key` alone without a parent) when that is an array group.
  std::optional<std::string> resolve_array_path(std::optional<std::string_view> parent, std::string_view key) const;
};

}  // namespace vornask::parse
