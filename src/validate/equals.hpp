// The declared field a presence binding or row condition refers to, and
// whether an `equals` literal can ever match it.
#pragma once

#include <optional>
#include <string_view>

#include "model/predicate.hpp"
#include "parse/catalog/catalog.hpp"
#include "parse/params.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using parse::Catalog;
using parse::FieldSpec;
using diagnostics::DiagnosticCode;
using diagnostics::Diagnostics;
using model::EqualsValue;

struct Target {
  enum class Kind : std::uint8_t { scalar, array, undeclared };
  Kind kind = Kind::undeclared;
  // The scalar field, or the element field of an array of scalars.
  const FieldSpec* field = nullptr;
};

// Without an array path among the top-level declarations; with one among
// the fields and nested arrays of that array's element.
Target resolve_target(const Catalog& catalog, std::optional<std::string_view> array_path, std::string_view key);
// The same, reporting an undeclared key at `path` as unknown to the
// definitions or to the array group.
Target resolve_reported(const Catalog& catalog, std::optional<std::string_view> array_path, std::string_view key,
                        std::string_view path, Diagnostics& out);

enum class EqualsFault : std::uint8_t { none, type_mismatch, not_declared };
EqualsFault equals_fault(const Target& target, const EqualsValue& literal);

bool literal_equals(const EqualsValue& literal, const parse::Value& value);

// The three codes a binding site reports, in this order.
struct SiteCodes {
  DiagnosticCode not_boolean;
  DiagnosticCode type_mismatch;
  DiagnosticCode not_declared;
};

inline constexpr SiteCodes visible_codes{DiagnosticCode::visible_not_boolean, DiagnosticCode::visible_type_mismatch,
                                         DiagnosticCode::visible_equals_not_declared};
inline constexpr SiteCodes mark_codes{DiagnosticCode::mark_binding_not_boolean,
                                      DiagnosticCode::mark_equals_type_mismatch,
                                      DiagnosticCode::mark_equals_not_declared};
inline constexpr SiteCodes row_condition_codes{DiagnosticCode::row_condition_not_boolean,
                                               DiagnosticCode::row_condition_type_mismatch,
                                               DiagnosticCode::row_condition_equals_not_declared};

// For a declared target: with `equals`, a literal that can never match;
// without, a target that is not a boolean field.
void check_target(const Target& target, const std::optional<EqualsValue>& literal, const SiteCodes& codes,
                  std::string_view key, std::string_view path, Diagnostics& out);

}  // namespace vornask::validate
