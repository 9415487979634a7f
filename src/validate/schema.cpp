/*
 * Checks a definitions schema for settings that are ignored, and checks params against that
 * schema. The params check is a mutual recursion: `check_object` tests required and unknown
 * members and passes each declared one to `check_value`, which goes back to `check_object` for
 * nested objects and to itself for list elements. Findings name a value by its dotted key,
 * extended at each level.
 */
#include "validate/schema.hpp"

#include <algorithm>

#include "validate/paths.hpp"
#include "validate/text.hpp"
#include "platform/json/equal.hpp"

namespace vornask::validate {

using parse::FieldType;
using parse::SchemaType;
using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using platform::json::Array;
using platform::json::Object;
using parse::Value;

namespace {

// These words are the `relation` argument of both the range findings and the length findings.
constexpr std::string_view below_minimum = "below minimum";
constexpr std::string_view above_maximum = "above maximum";

// The schema type a value would have, by its JSON kind.
std::string_view kind_name(const Value& value) {
  if (std::holds_alternative<bool>(value.v)) return SchemaType(SchemaType::boolean).name();
  if (std::holds_alternative<std::string>(value.v)) return SchemaType(SchemaType::string).name();
  if (std::holds_alternative<Array>(value.v)) return SchemaType(SchemaType::array).name();
  if (std::holds_alternative<Object>(value.v)) return SchemaType(SchemaType::object).name();
  // What is left is taken for a number. Null would end up here too, but `check_value` returns on
  // null before it can report a mismatch.
  return SchemaType(SchemaType::number).name();
}

bool is_integer(const Value& value) {
  // The stored form decides, not the value: a whole number held as a double, such as 3.0, is not
  // an integer.
  return std::holds_alternative<std::int64_t>(value.v) || std::holds_alternative<std::uint64_t>(value.v);
}

// Gives nullopt for anything that is not numeric, which `check_value` reads as a type mismatch.
std::optional<double> number(const Value& value) {
  if (const auto* u = std::get_if<std::uint64_t>(&value.v)) return static_cast<double>(*u);
  if (const auto* i = std::get_if<std::int64_t>(&value.v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&value.v)) return *d;
  return std::nullopt;
}

// Top-level members have no prefix and keep their bare name; "name" under "customer" becomes
// "customer.name".
std::string member_key(std::optional<std::string_view> prefix, std::string_view name) {
  if (!prefix) return std::string(name);
  std::string out(*prefix);
  out += '.';
  out += name;
  return out;
}

void mismatch(const std::string& key, std::string_view expected, const Value& value, Diagnostics& out) {
  out.push(Diagnostic::new_(DiagnosticCode::params_type_mismatch)
               .arg("key", key)
               .arg("expected", expected)
               .arg("actual", kind_name(value)));
}

// Both bounds are inclusive and at most one finding is raised: with a minimum of 1 and a maximum
// of 10, 0 and 11 are reported while 1 and 10 pass.
void check_range(const std::string& key, double x, const Schema& node, Diagnostics& out) {
  const auto report = [&](std::string_view relation, double limit) {
    out.push(Diagnostic::new_(DiagnosticCode::params_out_of_range)
                 .arg("key", key)
                 .arg("value", x)
                 .arg("relation", relation)
                 .arg("limit", limit));
  };
  if (node.minimum && x < *node.minimum) {
    report(below_minimum, *node.minimum);
  } else if (node.maximum && x > *node.maximum) {
    report(above_maximum, *node.maximum);
  }
}

// `kind` is "length" for texts (the length bounds) and "items" for lists.
void check_length(const std::string& key, std::string_view kind, std::uint64_t count, const Schema& node,
                  Diagnostics& out) {
  // `kind` both selects the pair of bounds and appears in the finding, so any word other than
  // "length" reads the item bounds.
  const bool text = kind == "length";
  const auto& lower = text ? node.min_length : node.min_items;
  const auto& upper = text ? node.max_length : node.max_items;
  const auto report = [&](std::string_view relation, std::uint64_t limit) {
    out.push(Diagnostic::new_(DiagnosticCode::params_length_out_of_range)
                 .arg("key", key)
                 .arg("kind", kind)
                 .arg("count", count)
                 .arg("relation", relation)
                 .arg("limit", limit));
  };
  if (lower && count < *lower) {
    report(below_minimum, *lower);
  } else if (upper && count > *upper) {
    report(above_maximum, *upper);
  }
}

void check_enum(const std::string& key, const Schema& node, const Value& value, Diagnostics& out) {
  if (!node.enum_) return;
  const auto& entries = *node.enum_;
  // Entries are compared by their value, so a label on an entry plays no part in the match.
  const bool listed = std::any_of(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return platform::json::equal(entry.value(), value); });
  if (!listed) out.push(Diagnostic::new_(DiagnosticCode::params_enum_mismatch).arg("key", key));
}

}  // namespace

void check_definitions_quality(const Definitions& definitions, Diagnostics& out) {
  for (const auto& [key, node] : definitions.properties) quality_walk(key, node, out);
}

// Visits a schema node and everything below it, asking the node's mapping which of its settings
// are dropped. A node can raise both findings, and its children are visited either way.
void quality_walk(const std::string& key, const Schema& node, Diagnostics& out) {
  const Schema::Mapped mapped = node.mapped();
  // The flag must imply that a format is set, because it is dereferenced for the finding.
  if (mapped.format_ignored) {
    out.push(Diagnostic::new_(DiagnosticCode::definitions_format_ignored)
                 .arg("key", key)
                 .arg("format", *node.format)
                 .arg("type", node.type.name()));
  }
  // Labels count only on fields that map to plain strings. One labeled entry is enough for the
  // finding, which is raised once per node.
  if (node.enum_ && mapped.field_type != FieldType::string &&
      std::any_of(node.enum_->begin(), node.enum_->end(), [](const auto& e) { return e.labeled() != nullptr; })) {
    out.push(Diagnostic::new_(DiagnosticCode::definitions_enum_labels_ignored)
                 .arg("key", key)
                 .arg("type", mapped.field_type.name()));
  }
  for (const auto& [name, child] : node.properties) quality_walk(key + "." + name, child, out);
  // The element schema keeps the array's own key, so a member `qty` of the elements of "lines" is
  // named "lines.qty", without an index.
  if (node.items) quality_walk(key, *node.items, out);
}

void check_params_schema(const Definitions& definitions, const parse::Value& params, Diagnostics& out) {
  // Params whose root is not an object raise nothing here.
  if (const auto* object = std::get_if<Object>(&params.v)) {
    check_object(std::nullopt, definitions.required, definitions.properties, *object, out);
  }
}

// Works in two passes, one over the required names and one over the members present, since neither
// alone shows both missing and unknown keys. A required name need not be declared: when present
// without a declaration it is reported as unknown.
void check_object(std::optional<std::string_view> prefix, const std::vector<std::string>& required,
                  const std::map<std::string, Schema>& properties, const Object& object, Diagnostics& out) {
  for (const std::string& name : required) {
    const auto it = object.find(name);
    // A null counts as missing. An empty text does not, and `check_value` accepts it as well, so a
    // required member set to "" raises nothing.
    if (it == object.end() || std::holds_alternative<std::nullptr_t>(it->second.v)) {
      out.push(Diagnostic::new_(DiagnosticCode::params_missing_required).arg("key", member_key(prefix, name)));
    }
  }
  for (const auto& [name, value] : object) {
    const std::string key = member_key(prefix, name);
    if (const auto it = properties.find(name); it != properties.end()) {
      check_value(key, it->second, value, out);
    } else {
      out.push(Diagnostic::new_(DiagnosticCode::params_unknown_key).arg("key", key));
    }
  }
}

void check_value(const std::string& key, const Schema& node, const Value& value, Diagnostics& out) {
  // Null stands for an absent value. If the member is required, `check_object` has already
  // reported it, and a mismatch here would be a second finding for the same cause.
  if (std::holds_alternative<std::nullptr_t>(value.v)) return;
  // Empty text is accepted for every type, so "" for a number is no mismatch. It also skips the
  // minimum length and the enum.
  if (const auto* text = std::get_if<std::string>(&value.v); text != nullptr && text->empty()) return;
  switch (node.type) {
    case SchemaType::string: {
      const auto* text = std::get_if<std::string>(&value.v);
      if (text == nullptr) return mismatch(key, node.type.name(), value, out);
      // A wrong type ends the check, but length and enum are independent: a text that is too long
      // and not listed gets two findings.
      check_length(key, "length", char_count(*text), node, out);
      return check_enum(key, node, value, out);
    }
    case SchemaType::number:
    case SchemaType::integer: {
      const bool integer = node.type == SchemaType::integer;
      const std::optional<double> x = number(value);
      // An integer node refuses values stored as doubles, so 2.5 is a mismatch there but passes
      // the type test of a number node.
      if (!x || (integer && !is_integer(value))) return mismatch(key, node.type.name(), value, out);
      check_range(key, *x, node, out);
      return check_enum(key, node, value, out);
    }
    case SchemaType::boolean:
      if (!std::holds_alternative<bool>(value.v)) return mismatch(key, node.type.name(), value, out);
      return check_enum(key, node, value, out);
    case SchemaType::object: {
      const auto* object = std::get_if<Object>(&value.v);
      if (object == nullptr) return mismatch(key, node.type.name(), value, out);
      // The object's key becomes the prefix of its members' keys.
      return check_object(key, node.required, node.properties, *object, out);
    }
    case SchemaType::array: {
      const auto* array = std::get_if<Array>(&value.v);
      if (array == nullptr) return mismatch(key, node.type.name(), value, out);
      check_length(key, "items", array->size(), node, out);
      // Without an element schema only the length of the list is checked.
      if (!node.items) return;
      for (std::size_t i = 0; i < array->size(); ++i) {
        // Each element's key carries its index, so a finding points to one element, whereas
        // `quality_walk` names just the array.
        check_value(indexed(key, i), *node.items, (*array)[i], out);
      }
      return;
    }
  }
}

}  // namespace vornask::validate
