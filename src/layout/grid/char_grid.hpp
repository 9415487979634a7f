// A character grid prepared once: its content in cells, sheet after sheet,
// with everything a sheet is drawn from. The flow draws one sheet per page;
// everywhere else only the first sheet is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout/engine/ctx.hpp"
#include "layout/grid/assign.hpp"
#include "text/font.hpp"

namespace vornask::layout {

// Cells per sheet at most.
inline constexpr std::uint64_t max_grid_cells = 4096;

namespace char_grid {

// Where the cells of one sheet lie in the item's atom.
struct Geometry {
  std::uint64_t per_line = 1, lines = 1;
  double cell = 0, char_gap = 0, line_gap = 0;
  bool vertical = false;  // lines run top to bottom and stack from the right
  double x = 0, y = 0;    // the grid's top-left corner
  double width = 0, height = 0;

  // The top-left corner of a cell of a sheet (`cell` counted within it).
  std::pair<double, double> cell_at(std::uint64_t cell) const;
  // The box of a character covering size × size cells from `cell`.
  layout_tree::BoxRect block_at(std::uint64_t cell, std::uint32_t size) const;
};

// A ruby reading over the characters of its base.
struct Reading {
  std::string text;
};

// How a sheet is painted.
struct Paint {
  std::optional<Color> background{};
  double ruling = 0;  // the width of the grid lines; 0 draws none
  Color ruling_color{0, 0, 0};
  Color ink{0, 0, 0};
  float opacity = 1;
};

}  // namespace char_grid

struct CharGridPrep {
  std::uint64_t cells_per_sheet = 1;
  // One past the last cell a character covers (1 without any).
  std::uint64_t used_cells = 1;
  std::uint64_t dropped = 0;  // characters past the sheets prepared

  // The sheets the content fills: the used cells over the cells per sheet,
  // rounded up.
  std::uint64_t sheets() const;

  ResolvedBox box{};
  double width = 0, height = 0;  // the border box of every sheet
  char_grid::Geometry geometry{};
  char_grid::Paint paint{};
  // The content as drawn and its characters in their cells, in cell order.
  std::string content{};
  std::vector<char_grid::Unit> units{};
  std::vector<char_grid::Glyph> glyphs{};
  std::vector<char_grid::Reading> readings{};
  // The faces the characters are set in, and their sizes.
  std::vector<std::string> font_ids{};
  std::vector<const vornask::text::FontFace*> faces{};
  bool synthetic_bold = false, synthetic_italic = false;
  double char_size = 0, ruby_size = 0;
  style::TextOrientation orientation = style::TextOrientation::mixed;
};

}  // namespace vornask::layout
