// The box index: where every laid-out item landed, page by page, with the
// text metrics that anchored marks and tools measure against. Metric values
// are page coordinates like the rectangles, so moving an entry moves them
// too.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vornask::layout_tree {

struct BoxRect {
  double x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const BoxRect&, const BoxRect&) = default;
};

// One line of horizontal text: x and width across, the rest y values.
struct LineMetric {
  double x = 0, width = 0, baseline = 0, cap_top = 0, em_top = 0, em_bottom = 0;
  friend bool operator==(const LineMetric&, const LineMetric&) = default;
};

// One column of vertical text: y and height down, the rest x values (the
// central baseline and the em box's edges).
struct ColumnMetric {
  double y = 0, height = 0, baseline = 0, em_left = 0, em_right = 0;
  friend bool operator==(const ColumnMetric&, const ColumnMetric&) = default;
};

using TextMetrics = std::variant<std::vector<LineMetric>, std::vector<ColumnMetric>>;

struct PlacedBox {
  std::string path{};  // the dotted item path
  std::optional<std::string> id{};
  BoxRect border{}, content{};
  std::optional<TextMetrics> text{};
  bool hidden = false, linked = false;

  // Moved right by dx and down by dy in place, text metrics included.
  void shift(double dx, double dy);
  // Copies moved down by dy / right by dx.
  PlacedBox shifted(double dy) const;
  PlacedBox shifted_x(double dx) const;

  friend bool operator==(const PlacedBox&, const PlacedBox&) = default;
};

struct BoxIndex {
  std::vector<std::vector<PlacedBox>> pages{};  // the document's page order
  friend bool operator==(const BoxIndex&, const BoxIndex&) = default;
};

}  // namespace vornask::layout_tree
