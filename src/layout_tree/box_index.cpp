/*
 * Moves a placed box together with its text metrics; the copying forms run the same in-place shift
 * on a copy, so a new coordinate field needs handling only there.
 */
#include "layout_tree/box_index.hpp"

namespace vornask::layout_tree {
void PlacedBox::shift(double dx, double dy) {
  border.x += dx;
  border.y += dy;
  content.x += dx;
  content.y += dy;
  if (!text) return;
  if (auto* lines = std::get_if<std::vector<LineMetric>>(&*text)) {
    for (LineMetric& m : *lines) {
      m.x += dx;
      m.baseline += dy;
      m.cap_top += dy;
      m.em_top += dy;
      m.em_bottom += dy;
    }
  } else {
    // A column's baseline and em edges are x values, so they take dx, and only its top takes dy.
    for (ColumnMetric& m : std::get<std::vector<ColumnMetric>>(*text)) {
      m.y += dy;
      m.baseline += dx;
      m.em_left += dx;
      m.em_right += dx;
    }
  }
}

PlacedBox PlacedBox::shifted(double dy) const {
  PlacedBox out = *this;
  out.shift(0, dy);
  return out;
}

PlacedBox PlacedBox::shifted_x(double dx) const {
  PlacedBox out = *this;
  out.shift(dx, 0);
  return out;
}

}  // namespace vornask::layout_tree
