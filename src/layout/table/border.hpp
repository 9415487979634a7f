// A table's grid: a stroked rectangle round every row and a line between
// neighbouring cells, in one width and colour for the whole table; and,
// when the table's border width is a per-side map, an outer frame round the
// whole table (once per page in a flow body).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "layout/box/decoration.hpp"
#include "style/border.hpp"

namespace vornask::layout {

// Sides in the order top, right, bottom, left.
struct OuterFrame {
  std::array<double, 4> widths{};
  std::array<Color, 4> colors{};
  std::array<style::BorderStyleKind, 4> styles{};
  friend bool operator==(const OuterFrame&, const OuterFrame&) = default;
};

struct GridBorder {
  static constexpr double default_width = 0.5;
  double inner_width = default_width;  // 0: no grid lines
  Color inner_color{0, 0, 0};
  std::optional<OuterFrame> frame{};  // only for a per-side border width
  friend bool operator==(const GridBorder&, const GridBorder&) = default;
};

// The grid lines of one row `height` tall whose first cell starts at `x0`
// (row coordinates, top at 0): the stroked rectangle round the row, then a
// line at each boundary between neighbouring cells. `cell_widths` are the
// drawn cells in order; a merged or spanning cell is one entry, so no line
// crosses it. Nothing when the grid has no width.
void push_row_grid(std::vector<LayoutItem>& out, const GridBorder& grid, double x0,
                   std::span<const double> cell_widths, double height);

// The frame's sides round `rect`, joined at the corners, opaque.
void push_frame(std::vector<LayoutItem>& out, const OuterFrame& frame, const BoxRect& rect);

}  // namespace vornask::layout
