// Character grids: the content, read as Aozora notation when asked, broken
// into characters and assigned to cells; each sheet drawn with its ruling,
// its characters centred in their cells and the ruby readings in the gaps.
#include "layout/grid/char_grid.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "diagnostics/echo.hpp"
#include "layout/box/atom_parts.hpp"
#include "layout/engine/place.hpp"
#include "layout/text/chain.hpp"
#include "layout_box/resolve.hpp"
#include "platform/icu/break_iterator.hpp"
#include "platform/icu/properties.hpp"
#include "platform/utf8/utf8.hpp"
#include "text/shape.hpp"
#include "text/vertical.hpp"
#include "validate/aozora/ruby.hpp"

namespace vornask::layout {
namespace {

using char_grid::Geometry;
using char_grid::Glyph;
using char_grid::Unit;
using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using layout_tree::BoxRect;
using layout_tree::TextBlock;
using layout_tree::TextLine;

constexpr double default_ruling = 0.5;
constexpr double char_share = 0.7;  // of the cell side, without a size of the item's own
constexpr double ruby_share = 0.4;
constexpr double min_ruby_size = 4;

double positive_or_zero(std::optional<double> v) { return v && *v > 0 && std::isfinite(*v) ? *v : 0; }

std::string count_text(std::uint64_t n) { return std::to_string(n); }

// The note a clamped value came from, written back in its notation.
std::string large_note(std::string_view target, std::uint32_t m) {
  return "「" + std::string(target) + "」は" + (m == 2 ? std::string() : count_text(m) + "倍の") + "大書き";
}

std::string placement_note(const validate::Placement& p) {
  if (p.kind == validate::Placement::Kind::Indent) return count_text(p.n) + "字下げ";
  return "地から" + count_text(p.n) + "字上げ";
}

void clamped_markup(Ctx& ctx, const std::string& note, std::uint64_t value, std::uint64_t max) {
  ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::char_grid_markup_clamped)
                           .arg("note", diagnostics::sanitize_marked(note, 80))
                           .arg("value", static_cast<double>(value))
                           .arg("max", static_cast<double>(max)));
}

// The units hold byte offsets into the text and indexes into the readings, so the three belong
// together: changing the text or reordering the readings afterwards would leave the units pointing
// at the wrong place.
struct Content {
  std::string text;
  std::vector<Unit> units;
  std::vector<char_grid::Reading> readings;
};

// The characters of the segments, with what the notation asks of them held
// within the grid.
Content units_of(Ctx& ctx, std::vector<validate::RubySegment> segments, std::uint64_t per_line,
                 std::uint64_t lines) {
  Content out;
  const auto graphemes = platform::icu::BreakIterator::characters();
  const std::uint64_t max_large = std::min(per_line, lines);
  bool line_warned = false;  // a placement clamp is reported once per line
  for (validate::RubySegment& seg : segments) {
    if (seg.break_before) out.units.push_back({.kind = Unit::Kind::sheet_break});
    std::int32_t ruby = -1;
    if (seg.reading) {
      ruby = static_cast<std::int32_t>(out.readings.size());
      out.readings.push_back({std::move(*seg.reading)});
    }
    std::uint32_t size = seg.large.value_or(1);
    if (size > max_large) {
      clamped_markup(ctx, large_note(seg.text, size), size, max_large);
      size = static_cast<std::uint32_t>(max_large);
    }
    std::optional<validate::Placement> placement = seg.placement;
    // The clamp is applied to each segment but reported once per line, because the segments of a
    // line carry the same placement. With 20 cells per line an indent of 25 becomes 19, leaving
    // one cell for text.
    if (placement && placement->kind != validate::Placement::Kind::Center && placement->n > per_line - 1) {
      if (!line_warned) clamped_markup(ctx, placement_note(*placement), placement->n, per_line - 1);
      line_warned = true;
      placement->n = static_cast<std::uint32_t>(per_line - 1);
    }
    // Taken before the append, so that offsets within the segment become offsets in the joined
    // text: after 6 bytes of earlier text, a cluster at 3 to 6 is stored as 9 to 12.
    const auto base = static_cast<std::uint32_t>(out.text.size());
    out.text += seg.text;
    graphemes->set_text(seg.text);
    std::int32_t begin = 0;
    // The loop ends at the first boundary that does not lie past the current one. This covers both
    // an empty segment and the negative value with which ICU signals the end of the text.
    for (std::int32_t end = graphemes->first_after_start(); end > begin; begin = end, end = graphemes->next()) {
      const std::string_view cluster(seg.text.data() + begin, static_cast<std::size_t>(end - begin));
      if (cluster == "\n") {
        out.units.push_back({.kind = Unit::Kind::line_break});
        line_warned = false;
        continue;
      }
      const char32_t first = platform::utf8::decode_at(cluster, 0).cp;
      const auto side = platform::icu::break_side(first);
      out.units.push_back({.kind = Unit::Kind::glyph,
                           .begin = base + static_cast<std::uint32_t>(begin),
                           .end = base + static_cast<std::uint32_t>(end),
                           .size = size,
                           .opening = side == platform::icu::BreakSide::opening,
                           .closing = side == platform::icu::BreakSide::closing,
                           .placement = placement,
                           .ruby = ruby});
    }
  }
  return out;
}

// The byte offsets of the grapheme boundaries of a text, 0 and its end
// included.
std::vector<std::size_t> boundaries(std::string_view text) {
  // There is one more boundary than there are clusters: "abc" gives 0, 1, 2, 3 and an empty text
  // just 0. sheet_atom counts clusters from this and cuts readings at these offsets, so no cluster
  // is split.
  std::vector<std::size_t> out{0};
  if (text.empty()) return out;
  const auto graphemes = platform::icu::BreakIterator::characters();
  graphemes->set_text(text);
  for (std::int32_t b = graphemes->first_after_start(); b > 0; b = graphemes->next()) {
    out.push_back(static_cast<std::size_t>(b));
  }
  return out;
}

// Text blocks by size (and column width for vertical text), so every
// character of one size is a line of one block.
class Blocks {
 public:
  // Holds a reference, so the prep must outlive this object.
  Blocks(const CharGridPrep& prep) : prep_(prep) {}

  // A character centred in a box at a size.
  void add(std::string_view text, const BoxRect& box, double size) {
    if (prep_.faces.empty() || !(size > 0)) return;
    const vornask::text::Chain chain(prep_.faces);
    // A vertical column is as wide as the box and starts at its left edge, so only the length
    // along the column is centred here. A horizontal line is as high as the font size and has to
    // be centred in both directions.
    if (prep_.geometry.vertical) {
      const double length = vornask::text::column_length(chain, text, size, prep_.orientation, {});
      block(size, box.w).lines.push_back(
          TextLine{.text = std::string(text), .x = box.x, .y = box.y + (box.h - length) / 2, .width = length});
    } else {
      const double advance = vornask::text::run_width(chain, text, size, {});
      block(size, 0).lines.push_back(TextLine{.text = std::string(text),
                                              .x = box.x + (box.w - advance) / 2,
                                              .y = box.y + (box.h - size) / 2,
                                              .width = advance});
    }
  }

  // How long a text is at a size along its line (or column).
  double extent(std::string_view text, double size) const {
    if (prep_.faces.empty()) return 0;
    const vornask::text::Chain chain(prep_.faces);
    return prep_.geometry.vertical ? vornask::text::column_length(chain, text, size, prep_.orientation, {})
                                   : vornask::text::run_width(chain, text, size, {});
  }

  void add_line(double size, double column, TextLine line) { block(size, column).lines.push_back(std::move(line)); }

  void emit(std::vector<LayoutItem>& out) {
    for (auto& b : blocks_) out.emplace_back(std::move(b));
    blocks_.clear();
  }

 private:
  // Consecutive characters of one size share a block; a change of size
  // starts the next one, so the blocks keep the reading order (a mark hung
  // in a cell reads after its character, not before the whole sheet).
  TextBlock& block(double size, double column) {
    // Only the last block is compared, so sizes 14, 14, 28, 14 give three blocks. In vertical text
    // the column width must agree too, since it is stored as the line height of the whole block.
    const bool fresh =
        blocks_.empty() || blocks_.back().style->font_size != size || column_of(blocks_.back()) != column;
    if (fresh) {
      layout_tree::TextStyle b;
      b.font_id = prep_.font_ids.front();
      b.fallback_ids.assign(prep_.font_ids.begin() + 1, prep_.font_ids.end());
      b.font_size = size;
      b.color = prep_.paint.ink;
      b.opacity = prep_.paint.opacity;
      b.synthetic_bold = prep_.synthetic_bold;
      b.synthetic_italic = prep_.synthetic_italic;
      if (prep_.geometry.vertical) {
        b.line_height = column;
        b.vertical = prep_.orientation;
      } else {
        b.line_height = size;
        // The baseline comes from the first face of the chain, even for a character that a
        // fallback face draws, so the lines of a block share it.
        const auto* face = prep_.faces.front();
        b.baseline = face->metrics().em_ascent * face->scale(size);
      }
      blocks_.push_back(TextBlock{.style = std::move(b)});
    }
    return blocks_.back();
  }

  // Horizontal text gives 0 to match the 0 its callers pass, so that only the size separates
  // blocks there.
  double column_of(const TextBlock& b) const { return prep_.geometry.vertical ? b.style->line_height : 0; }

  const CharGridPrep& prep_;
  std::vector<TextBlock> blocks_;
};

// The cell outlines: one lattice when the cells touch, else each cell's
// square.
std::vector<image::PathCmd> ruling_cmds(const Geometry& g) {
  const std::uint64_t cols = g.vertical ? g.lines : g.per_line, rows = g.vertical ? g.per_line : g.lines;
  const double col_gap = g.vertical ? g.line_gap : g.char_gap, row_gap = g.vertical ? g.char_gap : g.line_gap;
  std::vector<image::PathCmd> cmds;
  // Neighbouring cells share an edge, so full-length lines are drawn once each: 10 rows of 20
  // cells need 11 + 21 = 32 lines instead of 200 squares. A gap in just one direction already
  // leads to the squares below.
  if (col_gap == 0 && row_gap == 0) {
    for (std::uint64_t r = 0; r <= rows; ++r) {
      const double y = g.y + static_cast<double>(r) * g.cell;
      cmds.emplace_back(image::MoveTo{g.x, y});
      cmds.emplace_back(image::LineTo{g.x + g.width, y});
    }
    for (std::uint64_t c = 0; c <= cols; ++c) {
      const double x = g.x + static_cast<double>(c) * g.cell;
      cmds.emplace_back(image::MoveTo{x, g.y});
      cmds.emplace_back(image::LineTo{x, g.y + g.height});
    }
    return cmds;
  }
  for (std::uint64_t r = 0; r < rows; ++r) {
    for (std::uint64_t c = 0; c < cols; ++c) {
      const double x = g.x + static_cast<double>(c) * (g.cell + col_gap);
      const double y = g.y + static_cast<double>(r) * (g.cell + row_gap);
      cmds.emplace_back(image::MoveTo{x, y});
      cmds.emplace_back(image::LineTo{x + g.cell, y});
      cmds.emplace_back(image::LineTo{x + g.cell, y + g.cell});
      cmds.emplace_back(image::LineTo{x, y + g.cell});
      cmds.emplace_back(image::Close{});
    }
  }
  return cmds;
}

// The resolved style does not tell an own value from an inherited one, so the item's own layers
// are searched for the member instead.
bool sets_own(const Ctx& ctx, const model::CharGridItem& item, auto member) {
  for (const style::Style* layer : own_layers(ctx, item.style_names, *item.style)) {
    if ((layer->*member).has_value()) return true;
  }
  return false;
}

}  // namespace

namespace char_grid {

std::pair<double, double> Geometry::cell_at(std::uint64_t cell) const {
  const auto line = static_cast<double>(cell / per_line), pos = static_cast<double>(cell % per_line);
  if (vertical) return {x + width - (line + 1) * this->cell - line * line_gap, y + pos * (this->cell + char_gap)};
  return {x + pos * (this->cell + char_gap), y + line * (this->cell + line_gap)};
}

BoxRect Geometry::block_at(std::uint64_t c, std::uint32_t size) const {
  const double n = size;
  auto [cx, cy] = cell_at(c);
  const double along = n * cell + (n - 1) * char_gap, across = n * cell + (n - 1) * line_gap;
  // In vertical text the next lines lie to the left, so the given cell is the upper right one of
  // the block and x moves left past the other columns. Side 20, line gap 5 and size 2 give a shift
  // of 25 and a width of 45, the inner gap included.
  if (vertical) return {cx - (n - 1) * (cell + line_gap), cy, across, along};
  return {cx, cy, along, across};
}

}  // namespace char_grid

// Rounds up without adding to the count first, which could overflow: with 200 cells per sheet, 200
// used cells make 1 sheet and 201 make 2. An empty grid still takes one sheet, and the divisor is
// kept above 0.
std::uint64_t CharGridPrep::sheets() const {
  const std::uint64_t per = std::max<std::uint64_t>(cells_per_sheet, 1);
  return std::max<std::uint64_t>(1, used_cells / per + (used_cells % per != 0 ? 1 : 0));
}

// Does the work that is the same for every sheet: text, geometry, paint, fonts and cell
// assignment; sheet_atom then draws one sheet at a time from the result. Returns nothing when the
// item has neither data nor text, when its text does not resolve or when no usable cell size comes
// out. Characters beyond the sheet limit are only counted in dropped, and reporting them is left
// to the caller.
std::optional<CharGridPrep> Ctx::char_grid_prep(const model::CharGridItem& item, const Region& region,
                                                std::uint32_t sheets) {
  std::optional<std::string> text;
  if (item.data) {
    text = resolve_binding(*item.data, nullptr, {});
  } else if (item.text) {
    text = resolve_content(*item.text, nullptr, &item.bindings);
    if (!text) return std::nullopt;
  } else {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::empty_char_grid_item));
    return std::nullopt;
  }
  // A carriage return and line feed form one grapheme cluster, which units_of would not recognise
  // as a line feed.
  std::erase(*text, '\r');

  // The cell counts are clamped before they are multiplied.
  const model::CharGridSpec& spec = item.grid;
  const std::uint64_t per_line = std::clamp<std::uint64_t>(spec.chars_per_line, 1, max_grid_cells);
  // per_line is at most max_grid_cells, so the quotient is at least 1, as the clamp needs of its
  // upper bound, and the product of the two counts cannot exceed max_grid_cells.
  const std::uint64_t lines = std::clamp<std::uint64_t>(spec.lines, 1, max_grid_cells / per_line);
  if (per_line != spec.chars_per_line || lines != spec.lines) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::char_grid_clamped)
                         .arg("columns", static_cast<double>(spec.chars_per_line))
                         .arg("lines", static_cast<double>(spec.lines))
                         .arg("max", static_cast<double>(max_grid_cells))
                         .arg("clamped_columns", static_cast<double>(per_line))
                         .arg("clamped_lines", static_cast<double>(lines)));
  }

  const ComputedStyle s = resolve_style(item.style_names, *item.style);
  CharGridPrep prep;
  prep.cells_per_sheet = per_line * lines;
  prep.box = ResolvedBox::resolve(item.box.get(), region, diagnostics);
  const auto& in = prep.box.insets;
  prep.width = prep.box.w_or_fill(region, 0);
  Geometry& g = prep.geometry;
  g.per_line = per_line;
  g.lines = lines;
  g.vertical = item.writing_mode == style::WritingMode::vertical_rl;
  g.char_gap = positive_or_zero(layout_box::resolve_x(spec.char_gap, region, diagnostics));
  g.line_gap = positive_or_zero(layout_box::resolve_x(spec.line_gap, region, diagnostics));
  const double across = static_cast<double>(g.vertical ? lines : per_line);
  const double across_gap = g.vertical ? g.line_gap : g.char_gap;
  // Without a cell size in the grid the side is fitted to the inner width alone: 495 wide, 20
  // cells across and gaps of 5 give (495 - 95) / 20 = 20. Gaps or insets too wide for the box make
  // it negative, which the next check rejects.
  const std::optional<double> cell =
      spec.cell_size ? layout_box::resolve_x(spec.cell_size, region, diagnostics)
                     : std::optional<double>((prep.width - in.left - in.right - (across - 1) * across_gap) / across);
  if (!cell || !(std::isfinite(*cell) && *cell > 0)) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_cell_size)
                         .arg("value", cell.value_or(spec.cell_size ? spec.cell_size->value : 0)));
    return std::nullopt;
  }
  g.cell = *cell;
  // along_n counts the rows down the page and lines_n the columns across it, in either writing
  // mode.
  const auto along_n = static_cast<double>(g.vertical ? per_line : lines);
  const auto lines_n = static_cast<double>(g.vertical ? lines : per_line);
  const double cols_extent = lines_n * g.cell + (lines_n - 1) * (g.vertical ? g.line_gap : g.char_gap);
  const double rows_extent = along_n * g.cell + (along_n - 1) * (g.vertical ? g.char_gap : g.line_gap);
  g.width = cols_extent;
  g.height = rows_extent;
  // x includes the position of the box but y starts from the top inset alone, so vertical
  // coordinates are relative to the top of the atom.
  g.x = prep.box.x + in.left;
  g.y = in.top;
  const double natural = g.height + in.top + in.bottom;
  prep.height = clamp_height(prep.box, prep.box.h.value_or(natural));

  // Sizes: the item's own font size (not one it inherits), else a share of
  // the cell.
  prep.char_size = sets_own(*this, item, &style::Style::font_size) ? sane_font_size(s.font_size) : char_share * g.cell;
  const auto ruby = layout_box::resolve_x(item.ruby_size, region, diagnostics);
  prep.ruby_size = ruby && std::isfinite(*ruby) && *ruby > 0 ? *ruby : ruby_share * g.cell;
  prep.orientation = s.text_orientation.value_or(style::TextOrientation::mixed);

  // Paint: the background fills the grid, the border width rules it.
  char_grid::Paint& paint = prep.paint;
  ComputedStyle fill_only = s;
  // Cleared so that decoration_paint is asked for the fill alone; the width serves the ruling
  // further down.
  fill_only.border_width = {};
  if (const auto p = decoration_paint(fill_only, g.x, g.width, g.height)) {
    paint.background = p->background;
    paint.opacity = p->opacity;
  } else {
    paint.opacity = checked_opacity(diagnostics, s.opacity);
  }
  paint.ruling = default_ruling;
  // An inherited border width is ignored, and only the first of the sides is read. An invalid one
  // becomes 0, for which sheet_atom draws no ruling at all.
  if (sets_own(*this, item, &style::Style::border_width)) {
    const double w = s.border_width[0];
    paint.ruling = w;
    if (!std::isfinite(w) || w < 0 || w > max_border_width) {
      diagnostics.push(
          Diagnostic::new_(DiagnosticCode::invalid_border_width).arg("value", w).arg("max", max_border_width));
      paint.ruling = 0;
    }
  }
  paint.ruling_color = color_or_black(s.border_color[0]);
  paint.ink = color_or_black(s.color);

  const ResolvedChain chain = resolved_chain(s);
  prep.font_ids = chain.ids;
  prep.faces = chain.faces;
  prep.synthetic_bold = chain.synthetic_bold;
  prep.synthetic_italic = chain.synthetic_italic;

  std::vector<validate::RubySegment> segments;
  // Warnings are reported, yet the segments that came out are still laid out. Plain text becomes a
  // single segment, so both cases share the path through units_of.
  if (item.markup == model::Markup::aozora) {
    validate::RubyParse parsed = validate::parse_aozora_ruby(*text);
    for (const auto& w : parsed.warnings) {
      if (const auto* kind = std::get_if<validate::RubyWarningKind>(&w.value)) {
        diagnostics.push(
            Diagnostic::new_(DiagnosticCode::ruby_markup_invalid).arg("detail", std::string(validate::detail(*kind))));
      } else {
        diagnostics.push(Diagnostic::new_(DiagnosticCode::aozora_note_ignored)
                             .arg("note", diagnostics::sanitize_marked(std::get<validate::IgnoredNote>(w.value).note, 80)));
      }
    }
    segments = std::move(parsed.segments);
  } else {
    validate::RubySegment whole;
    whole.text = std::move(*text);
    segments.push_back(std::move(whole));
  }
  Content content = units_of(*this, std::move(segments), per_line, lines);
  auto assigned = char_grid::assign_cells(content.units, per_line, lines, item.kinsoku != model::KinsokuMode::none,
                                          std::max<std::uint32_t>(sheets, 1));
  // Cell order; a mark hung in a cell follows its character.
  std::sort(assigned.glyphs.begin(), assigned.glyphs.end(), [](const Glyph& a, const Glyph& b) {
    return a.cell != b.cell ? a.cell < b.cell : a.hung < b.hung;
  });
  prep.used_cells = assigned.used;
  prep.dropped = assigned.dropped;
  prep.glyphs = std::move(assigned.glyphs);
  prep.content = std::move(content.text);
  prep.units = std::move(content.units);
  prep.readings = std::move(content.readings);
  return prep;
}

// Items are appended in the order background, ruling, characters, readings. Coordinates come from
// the one geometry for each sheet, so cell numbers are made local by subtracting the first cell of
// the sheet.
Atom Ctx::sheet_atom(const model::CharGridItem& item, const CharGridPrep& prep, std::uint32_t sheet) {
  const Geometry& g = prep.geometry;
  const char_grid::Paint& paint = prep.paint;
  std::vector<LayoutItem> items;
  if (paint.background) {
    items.emplace_back(layout_tree::RectShape{
        .x = g.x, .y = g.y, .w = g.width, .h = g.height, .fill = paint.background, .opacity = paint.opacity});
  }
  if (paint.ruling > 0) {
    items.emplace_back(layout_tree::PathShape{
        .cmds = ruling_cmds(g), .stroke = paint.ruling_color, .stroke_width = paint.ruling, .opacity = paint.opacity});
  }

  // The characters whose cells are on this sheet.
  const std::uint64_t first = static_cast<std::uint64_t>(sheet) * prep.cells_per_sheet;
  // Sheet 1 of a grid with 200 cells takes cells 200 to 399. A large character is found by its
  // first cell, which is enough because it does not cross a sheet end.
  const std::uint64_t end = first + prep.cells_per_sheet;
  const auto lo = std::lower_bound(prep.glyphs.begin(), prep.glyphs.end(), first,
                                   [](const Glyph& a, std::uint64_t c) { return a.cell < c; });
  const auto hi = std::lower_bound(lo, prep.glyphs.end(), end, [](const Glyph& a, std::uint64_t c) { return a.cell < c; });
  Blocks blocks(prep);
  const auto text_of = [&](const Glyph& gl) {
    const Unit& u = prep.units[gl.unit];
    return std::string_view(prep.content).substr(u.begin, u.end - u.begin);
  };
  for (auto it = lo; it != hi; ++it) {
    const std::uint64_t local = it->cell - first;
    if (it->hung == 0) {
      blocks.add(text_of(*it), g.block_at(local, it->size), prep.char_size * it->size);
      continue;
    }
    // Closing marks hung in a cell share its lower-right quarter.
    const auto [cx, cy] = g.cell_at(local);
    // A first mark learns from the next glyph whether it has to share the quarter; a second mark
    // always does. With a side of 20 and characters of 14, a single mark gets a 10 by 10 box at
    // size 7, while two get 5 of its length each at size 5.
    const int marks = (it + 1 != hi && (it + 1)->cell == it->cell) || it->hung == 2 ? 2 : 1;
    const double q = g.cell / 2, part = q / marks, k = it->hung - 1;
    const BoxRect box = g.vertical ? BoxRect{cx + q, cy + q + k * part, q, part} : BoxRect{cx + q + k * part, cy + q, part, q};
    blocks.add(text_of(*it), box, std::min(prep.char_size / 2, part));
  }
  blocks.emit(items);

  // Ruby readings beside their bases, line by line.
  bool overflowed = false;
  for (std::size_t r = 0; r < prep.readings.size(); ++r) {
    // A base can wrap, so its characters are gathered per line. The map is ordered by line, which
    // lets the loop below hand out the reading from its beginning.
    std::map<std::uint64_t, std::pair<BoxRect, std::size_t>> parts;  // by line: extent, characters
    for (auto it = lo; it != hi; ++it) {
      if (it->hung != 0 || prep.units[it->unit].ruby != static_cast<std::int32_t>(r)) continue;
      const std::uint64_t local = it->cell - first;
      const BoxRect b = g.block_at(local, it->size);
      auto [pos, fresh] = parts.try_emplace(local / g.per_line, b, 0);
      BoxRect& e = pos->second.first;
      if (!fresh) {
        const double x0 = std::min(e.x, b.x), y0 = std::min(e.y, b.y);
        e = {x0, y0, std::max(e.x + e.w, b.x + b.w) - x0, std::max(e.y + e.h, b.y + b.h) - y0};
      }
      ++pos->second.second;
    }
    if (parts.empty()) continue;
    const std::string& reading = prep.readings[r].text;
    const auto cuts = boundaries(reading);
    const std::size_t clusters = cuts.size() - 1;
    std::size_t total = 0, done = 0;
    for (const auto& [line, part] : parts) total += part.second;
    for (const auto& [line, part] : parts) {
      // Shares the reading in proportion to the characters per line: 5 clusters over lines of 3
      // characters and 1 give 0 to 3 and 3 to 5. Working from running totals leaves no cluster out
      // and uses none twice despite the rounding.
      const std::size_t from = clusters * done / total;
      done += part.second;
      const std::size_t to = clusters * done / total;
      // Happens when there are too few clusters to go round: one cluster over two lines of one
      // character each goes to the second line.
      if (to <= from) continue;
      const std::string_view piece = std::string_view(reading).substr(cuts[from], cuts[to] - cuts[from]);
      const BoxRect& base = part.first;
      const double room = g.vertical ? base.h : base.w;
      double size = prep.ruby_size;
      double length = blocks.extent(piece, size);
      // Scales the size to the room: size 8, length 32 and room 20 give 5. With room 12 the result
      // 3 is raised to 4, so a piece that is still too long is reported. The 0.01 absorbs
      // rounding.
      if (length > room && length > 0) {
        size = std::max(min_ruby_size, size * room / length);
        length = blocks.extent(piece, size);
        overflowed = overflowed || length > room + 0.01;
      }
      // The reading stands right of a vertical base and above a horizontal one, centred along it;
      // one longer than its base sticks out equally at both ends.
      if (g.vertical) {
        blocks.add_line(size, size, TextLine{.text = std::string(piece), .x = base.x + base.w,
                                             .y = base.y + (room - length) / 2, .width = length});
      } else {
        blocks.add_line(size, 0, TextLine{.text = std::string(piece), .x = base.x + (room - length) / 2,
                                          .y = base.y - size, .width = length});
      }
    }
  }
  if (!prep.faces.empty()) blocks.emit(items);
  // Pushed after the loop, so a sheet gives one warning however many of its readings are too long.
  if (overflowed) diagnostics.push(Diagnostic::new_(DiagnosticCode::ruby_overflow).arg("min", min_ruby_size));
  return boxed_atom(*this, item.id, prep.box, prep.width, prep.height, std::move(items));
}

// Allows one sheet only, so text past its last cell is dropped and reported here.
std::optional<Atom> Ctx::char_grid_atom(const model::CharGridItem& item, const Region& region) {
  const auto prep = char_grid_prep(item, region, 1);
  if (!prep) return std::nullopt;
  if (prep->dropped > 0) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::char_grid_overflow)
                         .arg("cells", static_cast<double>(prep->cells_per_sheet))
                         .arg("dropped", static_cast<double>(prep->dropped)));
  }
  return sheet_atom(item, *prep, 0);
}

}  // namespace vornask::layout
