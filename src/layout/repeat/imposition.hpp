// The arithmetic of an imposition grid: its clamped size, its cells, where
// each element's slot lies, and the cut marks round it. Pure functions of
// numbers; the placing code in repeat.cpp feeds them from the flow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout_tree/tree.hpp"
#include "model/repeat.hpp"

namespace vornask::layout::repeat {

// A page holds at most this many cells.
inline constexpr std::uint64_t max_cells = 64;

struct GridCounts {
  std::uint64_t columns = 1, rows = 1;
  std::uint64_t capacity() const { return columns * rows; }
  friend bool operator==(const GridCounts&, const GridCounts&) = default;
};

struct GridClamp {
  GridCounts written{};  // absent counts as 1
  GridCounts clamped{};
  bool changed() const { return written != clamped; }
};

// 0 becomes 1; columns above 64 become 64, then rows above 64 / columns
// (whole division) become that, so no page holds more than 64 cells.
GridClamp clamp_grid(std::optional<std::uint64_t> columns, std::optional<std::uint64_t> rows);

// Cell sizes and gaps in points.
struct Cells {
  double width = 0, height = 0;
  double column_gap = 0, row_gap = 0;
  double column_pitch() const { return width + column_gap; }
  double row_pitch() const { return height + row_gap; }
  friend bool operator==(const Cells&, const Cells&) = default;
};

// The cells that share the flow's width and height out among the grid,
// less the gaps between them; never below 0.
Cells cell_sizes(double flow_width, double flow_height, GridCounts grid, double column_gap, double row_gap);

// How many grid rows fit in `space_left` on the grid's first page: all of
// them when a row takes no height, none when no space is left, else as many
// whole rows as fit (the last row needs no gap below it), at most `rows`.
std::uint64_t first_page_rows(double space_left, double cell_height, double row_gap, std::uint64_t rows);

// Where an element's cell goes: pages after the grid's start page, and its
// column and row on that page.
struct SlotPlace {
  std::size_t page_offset = 0;
  std::uint64_t column = 0, row = 0;
  friend bool operator==(const SlotPlace&, const SlotPlace&) = default;
};

// The slot of element `index` when the start page holds `first_rows` rows
// (1..=grid.rows) and every later page all of them, filled across first
// (`row`) or down first (`column`).
SlotPlace slot_of(std::size_t index, GridCounts grid, std::uint64_t first_rows, model::GridDirection direction);

// The sides of a sheet on which cut marks had no room.
struct Clipped {
  bool top = false, right = false, bottom = false, left = false;
  bool any() const { return top || right || bottom || left; }
  // The clipped sides joined by ", ", in the order top, right, bottom, left.
  std::string sides() const;
  friend bool operator==(const Clipped&, const Clipped&) = default;
};

// What the marks of one sheet are drawn from: the room between the grid
// and each edge of the sheet, the cells, and the grid's top-left corner.
struct MarkGeometry {
  double room_top = 0, room_right = 0, room_bottom = 0, room_left = 0;
  double cell_width = 0, cell_height = 0;
  double column_gap = 0, row_gap = 0;
  std::uint64_t columns = 0, rows = 0;
  double left = 0, top = 0;

  // The grid lines across one axis: the start, the middle of every gap
  // between two cells, and the end; count + 1 positions.
  static std::vector<double> positions(double start, double size, double gap, std::uint64_t count);
};

// The geometry of a grid of `rows` rows of `cells` whose top-left corner is
// at (`left`, `top`) on a sheet `sheet_width` by `sheet_height` whose
// content is later moved down by `top_margin`.
MarkGeometry mark_geometry(double sheet_width, double sheet_height, double top_margin, double left, double top,
                           const Cells& cells, std::uint64_t columns, std::uint64_t rows);

struct CutMarks {
  std::vector<layout_tree::LineShape> ticks;
  Clipped clipped;
};

// Ticks of 0.25 pt black, min(room, 6) pt long, at every grid line just
// outside the grid: top, bottom, left, right in that order. A side without
// room (not a finite number above 0) draws nothing and is clipped. A grid
// with no rows or columns, or with cells of no size, draws nothing at all.
CutMarks cut_marks(const MarkGeometry& g);

}  // namespace vornask::layout::repeat
