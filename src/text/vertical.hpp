// Arrangement of one vertical column: upright and sideways glyphs, and
// combined cells (tate-chu-yoko).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "text/font.hpp"
#include "text/shape.hpp"
#include "text/style_types.hpp"

namespace vornask::text {

// Points. A glyph is drawn at (column x + x, column top + y + dy), turned a
// quarter clockwise about the centre of its cell when rotated, or scaled
// about that point when its scale is not 1.
struct ArrangedGlyph {
  std::uint32_t face = 0;  // index into the chain
  double y = 0;            // distance of its cell from the column top
  double advance = 0;      // down the column
  double x = 0;            // pen offset from the column's left edge
  double dy = 0;           // baseline offset
  std::uint32_t cluster_begin = 0;
  std::uint32_t cluster_end = 0;
  double scale = 1;
  std::uint32_t gid = 0;
  bool rotated = false;

  friend bool operator==(const ArrangedGlyph&, const ArrangedGlyph&) = default;
};

// Characters upright by their vertical orientation (and every character
// under `upright`) are shaped top to bottom with the vertical forms; the
// others are shaped left to right and turned, centred on the column. A
// character that may go either way stands upright only when the font has a
// vertical form for it. Text combination sets the whole text (`all`), or each
// run of at most n ASCII digits (`digits n`), in one em cell, scaled down to
// fit. Spacing trim acts along the column as in horizontal text.
std::vector<ArrangedGlyph> arrange_vertical(Chain faces, std::string_view text, double size,
                                            TextOrientation orientation, const ShapeOptions& options,
                                            double column_width);

// The sum of the advances of `arrange_vertical`: the column length.
double column_length(Chain faces, std::string_view text, double size, TextOrientation orientation,
                     const ShapeOptions& options);

}  // namespace vornask::text
