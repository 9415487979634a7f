/*
 * Computes where the cells of a grid repeated over pages go and which cut ticks surround it, from
 * its arguments alone. The counts are clamped first, because the cell sizes and slots divide by
 * them; the cell height then decides how many rows the start page takes, and slot_of needs that
 * number for each element. For the ticks, mark_geometry measures the room on a sheet and cut_marks
 * turns it into lines and a record of the sides left out.
 */
#include "layout/repeat/imposition.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vornask::layout::repeat {
namespace {

constexpr double cut_tick_width = 0.25;
constexpr double max_cut_tick = 6;

// The extent of `count` cells of `size` with a gap between neighbours.
double grid_extent(double size, double gap, std::uint64_t count) {
  // Converting before subtracting makes a count of 0 give -1, which the max lifts to 0, instead of
  // a wrapped unsigned number.
  const double n = static_cast<double>(count);
  return n * size + std::max(0.0, n - 1) * gap;
}

// A room or a cell side that counts: a finite number above 0.
bool marks_fit(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

GridClamp clamp_grid(std::optional<std::uint64_t> columns, std::optional<std::uint64_t> rows) {
  GridClamp out{.written = {columns.value_or(1), rows.value_or(1)}};
  out.clamped.columns = std::clamp<std::uint64_t>(out.written.columns, 1, max_cells);
  // The row limit divides by the clamped columns, which are 1 to 64, so it is at least 1. A 10 by
  // 10 grid becomes 10 by 6.
  out.clamped.rows = std::clamp<std::uint64_t>(out.written.rows, 1, max_cells / out.clamped.columns);
  return out;
}

Cells cell_sizes(double flow_width, double flow_height, GridCounts grid, double column_gap, double row_gap) {
  const double columns = static_cast<double>(grid.columns), rows = static_cast<double>(grid.rows);
  return {.width = std::max(0.0, (flow_width - (columns - 1) * column_gap) / columns),
          .height = std::max(0.0, (flow_height - (rows - 1) * row_gap) / rows),
          .column_gap = column_gap,
          .row_gap = row_gap};
}

std::uint64_t first_page_rows(double space_left, double cell_height, double row_gap, std::uint64_t rows) {
  const double pitch = cell_height + row_gap;
  if (!(pitch > 0)) return rows;
  if (!(space_left > 0)) return 0;
  // The added gap stands in for the one the last row does not need: rows of 100 with gaps of 10 in
  // a space of 320 give 330 / 110 = 3.
  const double fit = std::floor((space_left + row_gap) / pitch);
  if (!(fit > 0)) return 0;
  // Compared as doubles before the cast, since a huge or infinite fit has no integer value.
  if (fit >= static_cast<double>(rows)) return rows;
  return static_cast<std::uint64_t>(fit);
}

SlotPlace slot_of(std::size_t index, GridCounts grid, std::uint64_t first_rows, model::GridDirection direction) {
  const std::uint64_t first_capacity = first_rows * grid.columns;
  std::size_t page_offset = 0;
  std::uint64_t slot = index, rows_here = first_rows;
  if (index >= first_capacity) {
    // Elements past the start page are counted anew from 0. With 3 columns, 4 rows and 2 first
    // rows, index 7 gives j = 1: one page on, slot 1, which is column 1 of row 0 across or row 1
    // of column 0 down.
    const std::uint64_t j = index - first_capacity;
    page_offset = static_cast<std::size_t>(j / grid.capacity() + 1);
    slot = j % grid.capacity();
    rows_here = grid.rows;
  }
  if (direction == model::GridDirection::column) {
    return {page_offset, slot / rows_here, slot % rows_here};
  }
  return {page_offset, slot % grid.columns, slot / grid.columns};
}

std::string Clipped::sides() const {
  std::string out;
  const std::pair<bool, const char*> named[] = {{top, "top"}, {right, "right"}, {bottom, "bottom"}, {left, "left"}};
  for (const auto& [on, name] : named) {
    if (!on) continue;
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

std::vector<double> MarkGeometry::positions(double start, double size, double gap, std::uint64_t count) {
  std::vector<double> out{start};
  const double pitch = size + gap;
  // Stepping back half a gap from the start of cell k lands midway between neighbours. Start 10,
  // size 100, gap 20 and count 3 give 10, 120, 240, 350.
  for (std::uint64_t k = 1; k < count; ++k) out.push_back(start + static_cast<double>(k) * pitch - gap / 2);
  if (count > 0) out.push_back(start + static_cast<double>(count - 1) * pitch + size);
  return out;
}

MarkGeometry mark_geometry(double sheet_width, double sheet_height, double top_margin, double left, double top,
                           const Cells& cells, std::uint64_t columns, std::uint64_t rows) {
  // `top` does not yet include the margin but `left` is already measured from the sheet's edge, so
  // only the vertical rooms correct for it.
  return {.room_top = top + top_margin,
          .room_right = sheet_width - (left + grid_extent(cells.width, cells.column_gap, columns)),
          .room_bottom = sheet_height - top_margin - (top + grid_extent(cells.height, cells.row_gap, rows)),
          .room_left = left,
          .cell_width = cells.width,
          .cell_height = cells.height,
          .column_gap = cells.column_gap,
          .row_gap = cells.row_gap,
          .columns = columns,
          .rows = rows,
          .left = left,
          .top = top};
}

CutMarks cut_marks(const MarkGeometry& g) {
  CutMarks out;
  if (g.columns == 0 || g.rows == 0 || !marks_fit(g.cell_width) || !marks_fit(g.cell_height)) return out;

  const auto xs = MarkGeometry::positions(g.left, g.cell_width, g.column_gap, g.columns);
  const auto ys = MarkGeometry::positions(g.top, g.cell_height, g.row_gap, g.rows);
  const double right = g.left + grid_extent(g.cell_width, g.column_gap, g.columns);
  const double bottom = g.top + grid_extent(g.cell_height, g.row_gap, g.rows);
  const auto tick = [&](double x1, double y1, double x2, double y2) {
    out.ticks.push_back(layout_tree::LineShape{
        .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .width = cut_tick_width, .color = {0, 0, 0}, .opacity = 1});
  };

  // The room decides the length only; the tick keeps the grid's unshifted coordinates, so its y
  // may be negative until the content is moved down.
  if (marks_fit(g.room_top)) {
    const double len = std::min(g.room_top, max_cut_tick);
    for (const double x : xs) tick(x, g.top, x, g.top - len);
  } else {
    out.clipped.top = true;
  }
  if (marks_fit(g.room_bottom)) {
    const double len = std::min(g.room_bottom, max_cut_tick);
    for (const double x : xs) tick(x, bottom, x, bottom + len);
  } else {
    out.clipped.bottom = true;
  }
  if (marks_fit(g.room_left)) {
    const double len = std::min(g.room_left, max_cut_tick);
    for (const double y : ys) tick(g.left, y, g.left - len, y);
  } else {
    out.clipped.left = true;
  }
  if (marks_fit(g.room_right)) {
    const double len = std::min(g.room_right, max_cut_tick);
    for (const double y : ys) tick(right, y, right + len, y);
  } else {
    out.clipped.right = true;
  }
  return out;
}

}  // namespace vornask::layout::repeat
