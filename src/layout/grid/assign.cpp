/*
 * Walks the units once, keeping a current line and position, and gives each character the next
 * cell that can hold it. Lines are counted across sheets, so a sheet end is found by the line
 * modulo the lines per sheet. A new source line takes its start from line_starts, while Cells
 * remembers the cells under large characters so that later ones flow around them. Wrapping waits
 * until a character needs the room, which lets closing marks hang in a full line first.
 */
#include "layout/grid/assign.hpp"

#include <algorithm>
#include <limits>

namespace vornask::layout::char_grid {
namespace {

using Kind = Unit::Kind;

// Without the cap a huge sheet limit could wrap round to a small number and drop characters that
// fit.
std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::numeric_limits<std::uint64_t>::max();
  return a * b;
}

// The cells a source line takes, from unit `first` to its line feed.
std::uint64_t line_length(std::span<const Unit> units, std::size_t first) {
  std::uint64_t n = 0;
  for (std::size_t i = first; i < units.size() && units[i].kind != Kind::line_break; ++i) {
    if (units[i].kind == Kind::glyph) n += units[i].size;
  }
  return n;
}

struct Starts {
  std::uint64_t first = 0;  // where the source line begins
  std::uint64_t wrapped = 0;  // where its continuation lines begin
};

// Only the first character's placement counts; a line without characters starts at 0. With 20
// cells per line and 5 characters, Bottom with n 2 starts at 20 - 2 - 5 = 13, leaving two cells
// free at the end, and Center at 15 / 2 = 7. Bottom and Center text too long for the line starts
// at 0.
Starts line_starts(std::span<const Unit> units, std::size_t first, std::uint64_t per_line) {
  std::optional<validate::Placement> placement;
  for (std::size_t i = first; i < units.size() && units[i].kind != Kind::line_break; ++i) {
    if (units[i].kind == Kind::glyph) {
      placement = units[i].placement;
      break;
    }
  }
  if (!placement) return {};
  const std::uint64_t n = std::min<std::uint64_t>(placement->n, per_line - 1);
  switch (placement->kind) {
    case validate::Placement::Kind::Indent: return {n, n};
    case validate::Placement::Kind::Bottom: {
      const std::uint64_t len = line_length(units, first);
      return {len + n <= per_line ? per_line - n - len : 0, 0};
    }
    case validate::Placement::Kind::Center: {
      const std::uint64_t len = line_length(units, first);
      return {len <= per_line ? (per_line - len) / 2 : 0, 0};
    }
  }
  return {};
}

class Cells {
 public:
  Cells(std::uint64_t per_line, std::uint64_t lines, std::uint64_t max_sheets)
      : per_line_(per_line), lines_(lines), max_lines_(saturating_mul(max_sheets, lines)) {}

  bool reserved(std::uint64_t line, std::uint64_t pos, std::uint64_t size) const {
    if (taken_.empty()) return false;
    for (std::uint64_t l = line; l < line + size; ++l) {
      for (std::uint64_t p = pos; p < pos + size; ++p) {
        const std::uint64_t c = l * per_line_ + p;
        if (c < taken_.size() && taken_[c]) return true;
      }
    }
    return false;
  }

  void reserve(std::uint64_t line, std::uint64_t pos, std::uint64_t size) {
    const std::uint64_t last = (line + size - 1) * per_line_ + pos + size - 1;
    if (taken_.size() <= last) taken_.resize(last + 1);
    for (std::uint64_t l = line; l < line + size; ++l) {
      for (std::uint64_t p = pos; p < pos + size; ++p) taken_[l * per_line_ + p] = true;
    }
  }

  std::uint64_t per_line() const { return per_line_; }
  std::uint64_t lines() const { return lines_; }
  std::uint64_t max_lines() const { return max_lines_; }

 private:
  std::uint64_t per_line_, lines_, max_lines_;
  std::vector<bool> taken_;  // cells under large characters; empty while there are none
};

}  // namespace

Assignment assign_cells(std::span<const Unit> units, std::uint64_t per_line, std::uint64_t lines, bool school,
                        std::uint64_t max_sheets) {
  per_line = std::max<std::uint64_t>(per_line, 1);
  lines = std::max<std::uint64_t>(lines, 1);
  Assignment out;
  Cells cells(per_line, lines, max_sheets);
  std::uint64_t line = 0;
  Starts starts = line_starts(units, 0, per_line);
  std::uint64_t pos = starts.first;
  bool line_empty = true;  // nothing placed on the current line yet
  std::optional<std::uint64_t> last_glyph_cell;
  std::uint8_t hung = 0;  // marks already hung in `last_glyph_cell`

  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (u.kind == Kind::line_break) {
      ++line;
      starts = line_starts(units, i + 1, per_line);
      pos = starts.first;
      line_empty = true;
      continue;
    }
    if (u.kind == Kind::sheet_break) {
      const bool fresh = line % lines == 0 && line_empty;
      if (!fresh) line = (line / lines + 1) * lines;
      starts = line_starts(units, i + 1, per_line);
      pos = starts.first;
      line_empty = true;
      if (line < cells.max_lines()) out.used = std::max(out.used, line * per_line + 1);
      continue;
    }
    if (line >= cells.max_lines()) {
      ++out.dropped;
      continue;
    }
    const std::uint64_t m = std::min<std::uint64_t>({std::max<std::uint32_t>(u.size, 1), per_line, lines});
    if (school && m == 1 && u.closing && pos >= per_line && last_glyph_cell == line * per_line + per_line - 1 &&
        hung < 2) {
      ++hung;
      out.glyphs.push_back({*last_glyph_cell, static_cast<std::uint32_t>(i), 1, hung});
      continue;
    }
    // A position past the end makes the loop below wrap. A one-cell line is exempt, as its only
    // cell is also its last.
    if (school && m == 1 && u.opening && per_line > 1 && pos == per_line - 1) pos = per_line;
    bool placed = false;
    // Each obstacle moves the place on and restarts the checks, since the new place can meet
    // another one. The position goes back only when the line advances, so the search ends.
    while (line < cells.max_lines()) {
      if (pos + m > per_line) {
        ++line;
        pos = starts.wrapped;
        line_empty = true;
        continue;
      }
      if (m > 1 && line % lines + m > lines) {
        line = (line / lines + 1) * lines;
        pos = starts.wrapped;
        line_empty = true;
        continue;
      }
      if (cells.reserved(line, pos, m)) {
        ++pos;
        continue;
      }
      placed = true;
      break;
    }
    if (!placed || line + m > cells.max_lines()) {
      ++out.dropped;
      continue;
    }
    const std::uint64_t cell = line * per_line + pos;
    if (m > 1) cells.reserve(line, pos, m);
    out.glyphs.push_back({cell, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(m), 0});
    // The lower right cell decides: a size 2 character in cell 0 of a 10-cell line covers 0, 1, 10
    // and 11 and gives 12. The maximum keeps that value when small characters follow on the first
    // line.
    out.used = std::max(out.used, (line + m - 1) * per_line + pos + m);
    last_glyph_cell = cell + m - 1;
    hung = 0;
    pos += m;
    line_empty = false;
  }
  return out;
}

}  // namespace vornask::layout::char_grid
