/*
 * Shifts copies of a line along its unit normal to make the two strokes of a double rule, and
 * passes a rectangle's centre and half sides on to the image path code for an ellipse.
 */
#include "layout/box/shapes.hpp"

#include <cmath>

namespace vornask::layout {

std::array<layout_tree::LineShape, 2> double_lines(const layout_tree::LineShape& line) {
  const double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
  const double length = std::hypot(dx, dy);
  // The unit normal, pointing down the page for a line drawn to the right.
  double nx = 0, ny = 1;
  if (length > 0 && std::isfinite(length)) {
    nx = -dy / length;
    ny = dx / length;
  }
  // A horizontal line of width 6 at y 100 becomes two of width 2 at 98 and 102, still covering 97
  // to 103.
  const double w = line.width / 3;
  std::array<layout_tree::LineShape, 2> out{line, line};
  for (int k = 0; k < 2; ++k) {
    const double side = k == 0 ? -w : w;
    auto& l = out[static_cast<std::size_t>(k)];
    l.x1 += nx * side;
    l.y1 += ny * side;
    l.x2 += nx * side;
    l.y2 += ny * side;
    l.width = w;
  }
  return out;
}

std::vector<image::PathCmd> ellipse_cmds(const layout_tree::BoxRect& r) {
  return image::ellipse_cmds(r.x + r.w / 2, r.y + r.h / 2, r.w / 2, r.h / 2);
}

}  // namespace vornask::layout
