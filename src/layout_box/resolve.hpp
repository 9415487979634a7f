// Lengths as points against a region. A length that cannot be resolved
// gives nothing after a warning, and the caller falls back as it would for
// an unset one.
#pragma once

#include <optional>

#include "diagnostics/diagnostic.hpp"
#include "geometry/length.hpp"
#include "layout_box/region.hpp"

namespace vornask::layout_box {

// No resolved length lies beyond ±max_length points.
inline constexpr double max_length = 1'000'000;

// pt as given, mm/cm/in converted, % of the region's percent base (else its
// width), em of its font size, rem of its root font size. Unset gives
// nothing; a result beyond ±max_length (or not a number) warns
// `length_out_of_range` and gives nothing.
std::optional<double> resolve_x(const std::optional<geometry::Length>& length, const Region& region,
                                diagnostics::Diagnostics& out);

// The same with % of the second percent base, else of the known height; %
// of an auto height warns `percent_of_auto` and gives nothing.
std::optional<double> resolve_y(const std::optional<geometry::Length>& length, const Region& region,
                                diagnostics::Diagnostics& out);

}  // namespace vornask::layout_box
