#include "layout_tree/box_index.hpp"

namespace vornask::layout_tree {
namespace {

// A copy moved right by dx and down by dy, text metrics included.
PlacedBox moved(const PlacedBox& box, double dx, double dy) {
  PlacedBox out = box;
  out.border.x += dx;
  out.border.y += dy;
  out.content.x += dx;
  out.content.y += dy;
  if (!out.text) return out;
  if (auto* lines = std::get_if<std::vector<LineMetric>>(&*out.text)) {
    for (LineMetric& m : *lines) {
      m.x += dx;
      m.baseline += dy;
      m.cap_top += dy;
      m.em_top += dy;
      m.em_bottom += dy;
    }
  } else {
    for (ColumnMetric& m : std::get<std::vector<ColumnMetric>>(*out.text)) {
      m.y += dy;
      m.baseline += dx;
      m.em_left += dx;
      m.em_right += dx;
    }
  }
  return out;
}

}  // namespace

PlacedBox PlacedBox::shifted(double dy) const { return moved(*this, 0, dy); }
PlacedBox PlacedBox::shifted_x(double dx) const { return moved(*this, dx, 0); }

}  // namespace vornask::layout_tree
