// Which cell of a character grid each character of its content takes:
// line by line, a line feed starting a new line, under the school kinsoku
// rules when they are on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "validate/aozora/ruby.hpp"

namespace vornask::layout::char_grid {

// One character of the content (a grapheme cluster), a line feed or the
// start of a new sheet.
struct Unit {
  enum class Kind : std::uint8_t { glyph, line_break, sheet_break };
  Kind kind = Kind::glyph;
  std::uint32_t begin = 0, end = 0;  // its bytes in the content
  std::uint32_t size = 1;            // a large character covers size × size cells
  bool opening = false;              // never takes a line's last cell
  bool closing = false;              // never starts a line
  // Where the line it is on stands (every unit of a line carries the same).
  std::optional<validate::Placement> placement{};
  std::int32_t ruby = -1;  // the reading whose base it belongs to
};

// A character in its cell. Cells are numbered line by line across sheets:
// line × cells per line + position in the line.
struct Glyph {
  std::uint64_t cell = 0;
  std::uint32_t unit = 0;
  std::uint32_t size = 1;
  // 0 in a cell of its own; 1 or 2 when it is the first or second closing
  // mark hung in the last cell of the line before.
  std::uint8_t hung = 0;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

struct Assignment {
  std::vector<Glyph> glyphs;
  // One past the last cell a character covers (1 when there is none); a
  // sheet break counts the first cell of the sheet it opens.
  std::uint64_t used = 1;
  std::uint64_t dropped = 0;  // characters past the last sheet allowed
};

// `per_line` cells per line and `lines` lines per sheet, both at least 1,
// at most `max_sheets` sheets. Under `school` a closing mark that would
// start a line shares the last cell of the line before (two at most), and
// an opening mark that would take a line's last cell moves to the next
// line. Placements must fit the line (the caller clamps them); a large
// character never crosses a line or sheet end.
Assignment assign_cells(std::span<const Unit> units, std::uint64_t per_line, std::uint64_t lines, bool school,
                        std::uint64_t max_sheets);

}  // namespace vornask::layout::char_grid
