#include "layout_tree/box_index.hpp"

namespace vornask::layout_tree {

PlacedBox PlacedBox::shifted(double dy) const {
  PlacedBox out = *this;
  out.border.y += dy;
  out.content.y += dy;
  if (out.text) {
    if (auto* lines = std::get_if<std::vector<LineMetric>>(&*out.text)) {
      for (LineMetric& m : *lines) {
        m.baseline += dy;
        m.cap_top += dy;
        m.em_top += dy;
        m.em_bottom += dy;
      }
    } else {
      for (ColumnMetric& m : std::get<std::vector<ColumnMetric>>(*out.text)) m.y += dy;
    }
  }
  return out;
}

PlacedBox PlacedBox::shifted_x(double dx) const {
  PlacedBox out = *this;
  out.border.x += dx;
  out.content.x += dx;
  if (out.text) {
    if (auto* lines = std::get_if<std::vector<LineMetric>>(&*out.text)) {
      for (LineMetric& m : *lines) m.x += dx;
    } else {
      for (ColumnMetric& m : std::get<std::vector<ColumnMetric>>(*out.text)) {
        m.baseline += dx;
        m.em_left += dx;
        m.em_right += dx;
      }
    }
  }
  return out;
}

}  // namespace vornask::layout_tree
