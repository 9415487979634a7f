// An item's `box` resolved against its region: sizes, bounds, margins and
// the insets of borders plus padding, in points.
#pragma once

#include <array>
#include <limits>
#include <optional>

#include "diagnostics/diagnostic.hpp"
#include "geometry/box_model.hpp"
#include "layout_box/region.hpp"

namespace vornask::layout_box {

struct Edges {
  double top = 0, right = 0, bottom = 0, left = 0;
  friend bool operator==(const Edges&, const Edges&) = default;
};

struct ResolvedBox {
  std::optional<double> w{}, h{};
  double min_w = 0, max_w = std::numeric_limits<double>::infinity();
  double min_h = 0, max_h = std::numeric_limits<double>::infinity();
  // An auto side counts 0 here; its flag says it takes free space.
  Edges margin{};
  bool auto_left = false, auto_right = false;
  Edges padding{};
  // Borders plus padding: the border box less these is the content box.
  Edges insets{};
  // The left edge: region x + left margin + `box.x`.
  double x = 0;

  // Horizontal lengths (x, widths, margins, padding on every side) resolve
  // as resolve_x does, vertical ones (y, heights) as resolve_y; a part that
  // does not resolve counts as unset (0 for spacing). `borders` are the
  // item's border widths, top, right, bottom, left. No box resolves as an
  // empty one.
  static ResolvedBox resolve(const geometry::OptBox* box, const Region& region, diagnostics::Diagnostics& out,
                             const std::array<double, 4>& borders = {});

  // `w`, else the region's width less the box's start (left margin and x)
  // and its right margin, at least `floor`; then clamped by the maximum and
  // the minimum width.
  double w_or_fill(const Region& region, double floor) const;

  friend bool operator==(const ResolvedBox&, const ResolvedBox&) = default;
};

}  // namespace vornask::layout_box
