// Style resolution and the checks of the values every item uses.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "diagnostics/echo.hpp"
#include "layout/engine/ctx.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// Names beyond this count are ignored without a warning.
constexpr std::size_t max_style_names = 16;
constexpr double max_font_size = 1000;
constexpr double max_line_height = 1000;
constexpr double default_font_size = 10;
constexpr double default_line_height = 1.4;

// The value when it is a positive finite number not above `max`; else the
// fallback, after `invalid` (not a positive finite number) or `too_big`.
double sane(double value, double max, double fallback, DiagnosticCode invalid, DiagnosticCode too_big,
            Diagnostics& out) {
  if (!std::isfinite(value) || value <= 0) {
    out.push(Diagnostic::new_(invalid).arg("value", value).arg("default", fallback));
    return fallback;
  }
  // A value that is too large falls back to the default and is not cut to the maximum: a font size
  // of 1200 gives 10, not 1000.
  if (value > max) {
    out.push(Diagnostic::new_(too_big).arg("value", value).arg("max", max).arg("default", fallback));
    return fallback;
  }
  return value;
}

}  // namespace

// Starts from what the current style hands to a child, lays the named styles over it in the order
// given, then the inline style last. The order of the names therefore matters. A name missing from
// the registry is skipped silently.
ComputedStyle Ctx::resolve_style(std::span<const std::string> names, const style::Style& inline_style) {
  ComputedStyle out = style.child();
  const auto& registry = input.template_.styles;
  // first() requires a count no larger than the span, hence the min.
  for (const std::string& name : names.first(std::min(names.size(), max_style_names))) {
    if (const auto it = registry.find(name); it != registry.end()) out = out.overlaid(it->second);
  }
  return out.overlaid(inline_style);
}

double Ctx::sane_font_size(double size) {
  return sane(size, max_font_size, default_font_size, DiagnosticCode::invalid_font_size,
              DiagnosticCode::font_size_out_of_range, diagnostics);
}

double Ctx::sane_line_height(double factor) {
  return sane(factor, max_line_height, default_line_height, DiagnosticCode::invalid_line_height,
              DiagnosticCode::line_height_out_of_range, diagnostics);
}

// A missing colour is black without a warning; text that does not parse is black with one, which
// quotes the text in sanitized form.
Color Ctx::color_or_black(const std::optional<std::string>& text) {
  constexpr Color black{0, 0, 0};
  if (!text) return black;
  if (const auto c = parse_color(*text)) return *c;
  diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_color)
                       .arg("value", diagnostics::sanitize_marked(*text, 32))
                       .arg("fallback", "using black"));
  return black;
}

}  // namespace vornask::layout
