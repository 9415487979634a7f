/*
 * Holds a table of outdated template spellings and raises one diagnostic for each row whose
 * detector matches. A further form needs a detector, a row and a larger array size.
 */
#include "validate/deprecated.hpp"

#include <array>
#include <variant>

#include "validate/report.hpp"

namespace vornask::validate {

namespace {

bool margin_as_list(const model::Template& t) {
  // The margin keeps the form it was written in as a variant alternative, which is what makes the
  // old spelling detectable here.
  return std::holds_alternative<geometry::List>(t.page.margin.repr);
}

constexpr std::array<DeprecatedForm, 1> forms{{
    {margin_as_list, "page.margin", "[top, right, bottom, left]", "{ top, right, bottom, left }", "0.3.0", "0.4.0"},
}};

}  // namespace

// The view refers to a constant with static lifetime, so callers may keep it.
std::span<const DeprecatedForm> deprecated_forms() { return forms; }

void check_deprecated(const model::Template& t, Diagnostics& out) {
  for (const DeprecatedForm& row : forms) {
    if (!row.detect(t)) continue;
    out.push(Diagnostic::new_(DiagnosticCode::deprecated_syntax)
                 .arg("key", row.key)
                 .arg("form", row.form)
                 .arg("replacement", row.replacement)
                 .arg("since", row.since)
                 .arg("removed_in", row.removed_in)
                 .with_path(row.key));
  }
}

}  // namespace vornask::validate
