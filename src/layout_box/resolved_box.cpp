/*
 * Turns an item's optional box into point values measured against its region, then picks the width
 * to lay out with. Margins and padding are resolved before the insets and left edge that are
 * summed from them, and `w_or_fill` later reads that edge and the right margin, so it needs the
 * same region.
 */
#include "layout_box/resolved_box.hpp"

#include <algorithm>

#include "layout_box/resolve.hpp"

namespace vornask::layout_box {
namespace {

Edges resolve_edges(const std::optional<geometry::EdgeSpec>& spec, const Region& region,
                    diagnostics::Diagnostics& out) {
  if (!spec) return {};
  const auto sides = spec->edges();
  auto side = [&](std::size_t i) { return resolve_x(sides[i], region, out).value_or(0); };
  return {side(geometry::top), side(geometry::right), side(geometry::bottom), side(geometry::left)};
}

}  // namespace

ResolvedBox ResolvedBox::resolve(const geometry::OptBox* box, const Region& region, diagnostics::Diagnostics& out,
                                 const std::array<double, 4>& borders) {
  ResolvedBox r;
  double offset_x = 0;
  if (box != nullptr) {
    offset_x = resolve_x(box->x, region, out).value_or(0);
    r.w = resolve_x(box->w, region, out);
    r.h = resolve_y(box->h, region, out);
    if (auto v = resolve_x(box->min_width, region, out)) r.min_w = *v;
    if (auto v = resolve_x(box->max_width, region, out)) r.max_w = *v;
    if (auto v = resolve_y(box->min_height, region, out)) r.min_h = *v;
    if (auto v = resolve_y(box->max_height, region, out)) r.max_h = *v;
    r.margin = resolve_edges(box->margin, region, out);
    // The edges above hold only numbers, so auto sides are read separately; only left and right
    // are kept.
    if (box->margin) {
      const auto autos = box->margin->auto_sides();
      r.auto_left = autos[geometry::left];
      r.auto_right = autos[geometry::right];
    }
    r.padding = resolve_edges(box->padding, region, out);
  }
  r.insets = {borders[0] + r.padding.top, borders[1] + r.padding.right, borders[2] + r.padding.bottom,
              borders[3] + r.padding.left};
  r.x = region.x + r.margin.left + offset_x;
  return r;
}

double ResolvedBox::w_or_fill(const Region& region, double floor) const {
  // With region x 50 and width 300, left margin 10, `box.x` 5 and right margin 20, x is 65 and the
  // fill is 300 - 15 - 20 = 265.
  const double base = w ? *w : std::max(floor, region.width - (x - region.x) - margin.right);
  // The minimum is applied last and wins a conflict: base 100, maximum 50, minimum 80 gives 80.
  return std::max(std::min(base, max_w), min_w);
}

}  // namespace vornask::layout_box
