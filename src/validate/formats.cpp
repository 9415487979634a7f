/*
 * Checks the named formats and then the format defaults. Names are tested against the built-in
 * field types, and defaults for the plain number-like types are reported when they hold an inline
 * pattern.
 */
#include "validate/formats.hpp"

#include <optional>
#include <string_view>
#include <utility>

#include "parse/definitions/schema.hpp"
#include "validate/paths.hpp"
#include "validate/report.hpp"

namespace vornask::validate {

using parse::FieldType;
using model::FormatDefaults;
using model::FormatRef;
using model::InlineFormat;

void check_formats(const model::Template& t, Diagnostics& out) {
  // The returned count is not used: past the cap there is one finding, and every name is still
  // checked below.
  examined(DiagnosticCode::too_many_formats, t.formats.size(), max_formats, std::nullopt, out);
  for (const auto& [name, format] : t.formats) {
    if (!FieldType::from_name(name)) continue;
    out.push(Diagnostic::new_(DiagnosticCode::reserved_format_name)
                 .arg("name", name)
                 .with_path(joined("formats.", diagnostics::Echo::inline_(name).text())));
  }
  const auto& defaults = t.defaults.formats;
  if (!defaults) return;
  // Only dates and date-times have a pattern grammar.
  const std::pair<std::string_view, const std::optional<FormatRef> FormatDefaults::*> plain[] = {
      {"number", &FormatDefaults::number},
      {"currency", &FormatDefaults::currency},
      {"percentage", &FormatDefaults::percentage},
      {"quantity", &FormatDefaults::quantity}};
  // Member pointers let one loop serve all four defaults, with the key written beside each to
  // spell its path.
  for (const auto& [key, member] : plain) {
    const auto& ref = (*defaults).*member;
    // An unset default or one that is not an inline format passes. An inline one for numbers is
    // reported at "defaults.formats.number".
    if (!ref || !std::holds_alternative<InlineFormat>(ref->value)) continue;
    const std::string path = joined("defaults.formats.", key);
    out.push(Diagnostic::new_(DiagnosticCode::format_pattern_ignored).arg("key", path).with_path(path));
  }
}

}  // namespace vornask::validate
