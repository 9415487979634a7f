/*
 * Converts lengths to points for either axis. `resolve_x` and `resolve_y` differ only in the
 * percent base they choose; `resolve` does the conversion and passes each result through
 * `in_range`. An empty result means either that no length was given, which is silent, or that a
 * diagnostic was pushed.
 */
#include "layout_box/resolve.hpp"

#include <cmath>

namespace vornask::layout_box {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using geometry::Length;

std::optional<double> in_range(double points, diagnostics::Diagnostics& out) {
  // The limit is inclusive and on the magnitude, so negative lengths pass and callers must handle
  // them. NaN fails the comparison and is reported too.
  if (std::abs(points) <= max_length) return points;
  out.push(Diagnostic::new_(DiagnosticCode::length_out_of_range).arg("value", points).arg("max", max_length));
  return std::nullopt;
}

std::optional<double> resolve(const std::optional<Length>& length, const Region& region,
                              std::optional<double> percent_base, diagnostics::Diagnostics& out) {
  if (!length) return std::nullopt;
  const double v = length->value;
  switch (length->form) {
    case Length::Form::Pt: return in_range(v, out);
    case Length::Form::Physical: return in_range(v * geometry::points_per_unit(length->unit), out);
    case Length::Form::Em: return in_range(v * region.font_size, out);
    case Length::Form::Rem: return in_range(v * region.root_font_size, out);
    case Length::Form::Percent:
      // Only a percentage needs the base, so other forms resolve even when it is absent.
      if (!percent_base) {
        out.push(Diagnostic::new_(DiagnosticCode::percent_of_auto));
        return std::nullopt;
      }
      return in_range(v / 100 * *percent_base, out);
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> resolve_x(const std::optional<Length>& length, const Region& region,
                                diagnostics::Diagnostics& out) {
  // The width is always there as a fallback, so a horizontal percentage never lacks a base.
  return resolve(length, region, region.percent_base ? region.percent_base : region.width, out);
}

std::optional<double> resolve_y(const std::optional<Length>& length, const Region& region,
                                diagnostics::Diagnostics& out) {
  // Both may be absent, and then a percentage yields nothing.
  return resolve(length, region, region.percent_base2 ? region.percent_base2 : region.height, out);
}

}  // namespace vornask::layout_box
