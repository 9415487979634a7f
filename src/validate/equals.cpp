/*
 * Resolves the key of a binding to its declaration and judges whether an `equals` literal fits it.
 * Resolution gives a target, which `check_target` turns into at most one finding, using the codes
 * of the calling site. An undeclared key is reported during resolution, so the later step stays
 * silent about it.
 */
#include "validate/equals.hpp"

#include <algorithm>
#include <string>

#include "validate/report.hpp"
#include "platform/json/equal.hpp"

namespace vornask::validate {

using parse::ArrayElement;
using parse::FieldType;
using diagnostics::Diagnostic;

namespace {

// An array whose elements are not scalars gets a null field, which tells `equals_fault` that there
// is nothing to compare a literal with.
Target array_target(const Catalog& catalog, std::string_view path) {
  const ArrayElement* element = catalog.array_element(path);
  const bool scalar = element != nullptr && element->kind == ArrayElement::Kind::Scalar;
  return {Target::Kind::array, scalar ? &element->scalar : nullptr};
}

enum class Kind : std::uint8_t { text, number, boolean };

Kind expected_kind(FieldType type) {
  switch (type) {
    case FieldType::number:
    case FieldType::currency:
    case FieldType::quantity:
    case FieldType::percentage: return Kind::number;
    case FieldType::boolean: return Kind::boolean;
    // Field types not listed above are compared with text literals, so a number given for one of
    // them is a type mismatch.
    default: return Kind::text;
  }
}

Kind literal_kind(const EqualsValue& literal) {
  if (std::holds_alternative<bool>(literal.value)) return Kind::boolean;
  if (std::holds_alternative<std::string>(literal.value)) return Kind::text;
  return Kind::number;
}

}  // namespace

// With an array path the key is looked up in that array's element only, with no fallback to the
// top level. In both scopes a scalar declaration is tried before an array.
Target resolve_target(const Catalog& catalog, std::optional<std::string_view> array_path, std::string_view key) {
  if (!array_path) {
    if (const FieldSpec* field = catalog.scalar(key)) return {Target::Kind::scalar, field};
    if (catalog.is_array(key)) return array_target(catalog, key);
    return {};
  }
  if (const FieldSpec* field = catalog.array_field(*array_path, key)) return {Target::Kind::scalar, field};
  // Nested arrays are found by their full path: key "lines" within "orders" becomes
  // "orders.lines".
  if (catalog.row_array(*array_path, key)) return array_target(catalog, std::string(*array_path) + "." + std::string(key));
  return {};
}

Target resolve_reported(const Catalog& catalog, std::optional<std::string_view> array_path, std::string_view key,
                        std::string_view path, Diagnostics& out) {
  const Target target = resolve_target(catalog, array_path, key);
  if (target.kind == Target::Kind::undeclared) {
    out.push(unknown_data_key(key, array_path ? array_group_source(*array_path) : std::string(definitions_source), path));
  }
  return target;
}

EqualsFault equals_fault(const Target& target, const EqualsValue& literal) {
  if (target.field == nullptr) return EqualsFault::none;
  // The kind is compared before the enum, so a number given for a text enum is a type mismatch
  // rather than an undeclared value.
  if (literal_kind(literal) != expected_kind(target.field->field_type)) return EqualsFault::type_mismatch;
  const auto& values = target.field->enum_values;
  // An empty enum list means that the field does not restrict its values.
  if (!values.empty() &&
      std::none_of(values.begin(), values.end(), [&](const parse::Value& v) { return literal_equals(literal, v); })) {
    return EqualsFault::not_declared;
  }
  return EqualsFault::none;
}

bool literal_equals(const EqualsValue& literal, const parse::Value& value) {
  // Wrapping the literal in a JSON value lets one comparison serve whichever alternative it holds.
  return std::visit([&](const auto& x) { return platform::json::equal(parse::Value(x), value); }, literal.value);
}

void check_target(const Target& target, const std::optional<EqualsValue>& literal, const SiteCodes& codes,
                  std::string_view key, std::string_view path, Diagnostics& out) {
  if (target.kind == Target::Kind::undeclared) return;
  const auto report = [&](DiagnosticCode code) { out.push(Diagnostic::new_(code).arg("key", key).with_path(path)); };
  if (literal) {
    switch (equals_fault(target, *literal)) {
      case EqualsFault::type_mismatch: return report(codes.type_mismatch);
      case EqualsFault::not_declared: return report(codes.not_declared);
      case EqualsFault::none: return;
    }
    return;
  }
  // Without a literal the target itself must be a boolean scalar; an array is reported even when
  // its elements are booleans. A scalar target must carry its field, as it is dereferenced here.
  if (target.kind == Target::Kind::scalar && target.field->field_type == FieldType::boolean) return;
  report(codes.not_boolean);
}

}  // namespace vornask::validate
