/*
 * Reads from a schema def the literal values it accepts, as text. closed_values looks at enum,
 * closed_union requires every oneOf branch to be a bare literal, and literal_values takes enum
 * first and otherwise gathers what such branches offer. All of them get their texts from literal,
 * and an absent result means that no such set was found.
 */
#include "authoring/reference/closed.hpp"

#include <set>

namespace vornask::authoring::reference::closed {

namespace {

std::optional<Literals> all_literals(const json::Value* list) {
  const auto* array = as_array(list);
  if (array == nullptr) return std::nullopt;
  Literals out;
  // One element without a literal form voids the whole list, while an empty array gives an empty
  // list, not an absent one.
  for (const auto& element : *array) {
    auto text = literal(element);
    if (!text) return std::nullopt;
    out.push_back(std::move(*text));
  }
  return out;
}

std::set<std::string_view> member_keys(const json::Object& object) {
  std::set<std::string_view> keys;
  for (const auto& [key, value] : object) keys.insert(key);
  return keys;
}

}  // namespace

// Strings come back without quotes, so the text true and the boolean true give the same literal.
// Null, arrays and objects have none.
std::optional<std::string> literal(const json::Value& value) {
  if (const auto* b = std::get_if<bool>(&value.v)) return std::string(*b ? "true" : "false");
  if (const auto* s = std::get_if<std::string>(&value.v)) return *s;
  if (std::holds_alternative<std::int64_t>(value.v) || std::holds_alternative<std::uint64_t>(value.v) ||
      std::holds_alternative<double>(value.v)) {
    return json::write(value);
  }
  return std::nullopt;
}

std::optional<Literals> closed_values(const json::Value& def) { return all_literals(member(def, "enum")); }

std::optional<Literals> branch_values(const json::Value& branch) {
  const auto* object = as_object(&branch);
  if (object == nullptr) return std::nullopt;
  using Keys = std::set<std::string_view>;
  // The key set must match exactly: a const beside a description is refused.
  const Keys keys = member_keys(*object);
  if (keys == Keys{"enum"} || keys == Keys{"enum", "type"}) return all_literals(member(branch, "enum"));
  if (keys == Keys{"const"} || keys == Keys{"const", "type"}) {
    auto text = literal(*member(branch, "const"));
    if (!text) return std::nullopt;
    return Literals{std::move(*text)};
  }
  return std::nullopt;
}

std::optional<Literals> closed_union(const json::Value& def) {
  const auto* branches = as_array(member(def, "oneOf"));
  if (branches == nullptr) return std::nullopt;
  Literals out;
  // Branches enum [a, b] and const 1 give a, b, 1; one further object branch makes the whole
  // result absent.
  for (const auto& branch : *branches) {
    auto values = branch_values(branch);
    if (!values) return std::nullopt;
    out.insert(out.end(), values->begin(), values->end());
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<Literals> literal_values(const json::Value& def) {
  if (auto values = closed_values(def)) return values;
  const auto* branches = as_array(member(def, "oneOf"));
  if (branches == nullptr) return std::nullopt;
  Literals out;
  // A branch that is not a bare literal is skipped here, where closed_union would give up.
  for (const auto& branch : *branches) {
    if (auto values = branch_values(branch)) out.insert(out.end(), values->begin(), values->end());
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace vornask::authoring::reference::closed
