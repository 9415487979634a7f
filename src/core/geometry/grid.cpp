/*
 * Reads one grid track from a plain number, taken as points, or from a text: `auto`, an `fr`
 * weight, or a length. The forms are tried in that order, and the first that matches decides the
 * result or the error.
 */
#include "core/geometry/grid.hpp"

#include <cmath>

#include "core/geometry/scan.hpp"
#include "diagnostics/echo.hpp"

namespace vornask::core::geometry::grid::track {

std::expected<GridTrack, std::string> GridTrack::try_from(const TrackRepr& repr) {
  if (const double* number = std::get_if<double>(&repr)) {
    auto l = length::finite(length::Length::pt(*number), *number);
    if (!l) return std::unexpected(std::move(l.error()));
    return GridTrack::of(*l);
  }
  const std::string_view t = scan::trim_white_space(std::get<std::string>(repr));
  if (t == "auto") return GridTrack::auto_();
  if (t.size() >= 2 && t.ends_with("fr")) {
    // For `1.5 fr` this leaves `1.5 ` with its space, which is trimmed before parsing to 1.5.
    const std::string_view weight_text = t.substr(0, t.size() - 2);
    const auto weight = scan::parse_decimal(scan::trim_white_space(weight_text));
    if (!weight) {
      return std::unexpected("invalid `fr` weight `" + diagnostics::echo::sanitize_marked(weight_text, 32) + "`");
    }
    // NaN compares false with 0, so the sign test below would let it through; a weight of 0 passes
    // both.
    if (!std::isfinite(*weight)) return std::unexpected("`fr` weight " + scan::number_text(*weight) + " is not finite");
    if (*weight < 0) return std::unexpected("`fr` weight must not be negative, got " + scan::number_text(*weight));
    return GridTrack::weight(*weight);
  }
  auto l = length::parse_length_text(t);
  if (!l) return std::unexpected(std::move(l.error()));
  return GridTrack::of(*l);
}

}  // namespace vornask::core::geometry::grid::track
