// One table row as an atom: its height measured from its cells (unless
// fixed), its decoration, every cell's content in its box with one entry
// per cell, and the row's grid lines.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "layout/atoms/image.hpp"
#include "layout/table/table.hpp"
#include "layout/text/chain.hpp"
#include "text/linebreak.hpp"
#include "text/vertical.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

constexpr double max_letter_spacing = 1000;
constexpr double fit_tolerance = 0.01;

bool is_vertical(const ComputedStyle& s) { return s.writing_mode == style::WritingMode::vertical_rl; }

// What a text cell needs: its height, padding included, and (horizontal
// text) the chain and lines it was measured with, which its layout then sets
// as they are. Without `wrap` only the checks are made and the text counts
// as empty.
struct TextMeasure {
  double height = 0;
  std::optional<MeasuredText> measured{};
};

TextMeasure text_cell_height(Ctx& ctx, const ComputedStyle& s, std::string_view text, double width, double pad,
                             bool wrap) {
  ResolvedChain chain = ctx.resolved_chain(s);
  const double size = ctx.sane_font_size(s.font_size);
  double spacing = s.letter_spacing;
  if (!std::isfinite(spacing) || std::abs(spacing) > max_letter_spacing) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_letter_spacing)
                             .arg("value", spacing)
                             .arg("max", max_letter_spacing));
    spacing = 0;
  }
  const style::TextOrientation orientation = s.text_orientation.value_or(style::TextOrientation::mixed);
  double text_height = 0;
  TextMeasure out;
  if (!wrap) {
    static_cast<void>(ctx.sane_line_height(s.line_height));  // checked as when measured
    out.measured = MeasuredText{.chain = std::move(chain)};
  } else if (is_vertical(s)) {
    const vornask::text::ShapeOptions options{.letter_spacing = spacing};
    std::size_t begin = 0;
    while (begin <= text.size()) {
      const std::size_t end = std::min(text.find('\n', begin), text.size());
      text_height = std::max(text_height, vornask::text::column_length(chain.chain(), text.substr(begin, end - begin),
                                                                       size, orientation, options));
      begin = end + 1;
    }
  } else {
    const double factor = ctx.sane_line_height(s.line_height);
    const vornask::text::WrapSpan span{.text = text, .faces = chain.chain(), .font_size = size,
                                       .letter_spacing = spacing};
    const vornask::text::WrapOptions options{
        .mode = s.line_break.value_or(style::LineBreak::normal),
        .trim = s.text_spacing_trim.value_or(style::TextSpacingTrim::space_all)};
    std::vector<vornask::text::WrappedLine> lines = vornask::text::wrap_spans_hung(
        std::span(&span, 1), std::max(0.0, width - 2 * pad),
        s.hanging_punctuation.value_or(style::HangingPunctuation::none), options);
    text_height = static_cast<double>(lines.size()) * size * factor;
    out.measured = MeasuredText{.chain = std::move(chain), .lines = std::move(lines)};
  }
  out.height = text_height + 2 * pad;
  return out;
}

bool percent_radius(const ComputedStyle& s) {
  return s.border_radius && s.border_radius->form == geometry::Length::Form::Percent;
}

// A row checked without its text being broken raises what a laid-out one
// would: only horizontal texts whose row height is measured (their boxes
// then always hold their lines, unless a padding so large that the height
// loses the text's share in rounding), and no box whose corners take a
// share of that height.
constexpr double max_checked_padding = 1e6;

bool checks_without_text(std::optional<double> height, double pad, std::span<const table::Cell> cells,
                         const ComputedStyle& row_style) {
  if (height || !(pad <= max_checked_padding) || percent_radius(row_style)) return false;
  return std::ranges::all_of(cells, [](const table::Cell& c) {
    return std::holds_alternative<table::TextCell>(c.content) && !is_vertical(c.style) && !percent_radius(c.style);
  });
}

// An image centred in the cell's inner box by its fit.
void draw_image_cell(Ctx& ctx, const table::Cell& cell, const table::ImageCell& image, double x, double height,
                     double pad, std::vector<LayoutItem>& out) {
  const double iw = cell.width - 2 * pad, ih = height - 2 * pad;
  if (!(iw > 0 && ih > 0 && std::isfinite(iw) && std::isfinite(ih))) return;
  const image::Asset* asset = ctx.input.assets.get(image.key);
  if (asset == nullptr) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::missing_asset).arg("key", image.key));
    return;
  }
  const NaturalSize natural = natural_size(*asset);
  const layout_tree::BoxRect inner{x + pad, pad, iw, ih};
  const auto fitted = fit_image(image.fit, inner, natural.width, natural.height, natural.svg);
  float opacity = 1;
  if (std::isfinite(cell.style.opacity) && cell.style.opacity >= 0 && cell.style.opacity <= 1) {
    opacity = static_cast<float>(cell.style.opacity);
  } else {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_opacity).arg("value", cell.style.opacity));
  }
  if (!fitted) return;  // an image without area draws nothing
  const layout_tree::BoxRect& drawn = fitted->rect;
  layout_tree::ImageShape shape{
      .asset_id = image.key, .x = drawn.x, .y = drawn.y, .w = drawn.w, .h = drawn.h, .opacity = opacity};
  // A cell clips what reaches past it, and every drawing.
  if (natural.svg || drawn.w > iw + fit_tolerance || drawn.h > ih + fit_tolerance) {
    out.emplace_back(layout_tree::ClipShape{.x = x + pad, .y = pad, .w = iw, .h = ih, .items = {std::move(shape)}});
  } else {
    out.emplace_back(std::move(shape));
  }
}

void draw_decoration(Ctx& ctx, const ComputedStyle& s, double x, double width, double height,
                     std::vector<LayoutItem>& out) {
  if (const auto paint = ctx.decoration_paint(s, x, width, height)) paint->emit(out, 0, height);
}

// A QR cell's symbol: the largest square of the inner box, centred in it.
void draw_qr_cell(Ctx& ctx, const table::Cell& cell, const table::QrCell& qr, double x, double height, double pad,
                  std::vector<LayoutItem>& out) {
  const double iw = cell.width - 2 * pad, ih = height - 2 * pad;
  if (!(iw > 0 && ih > 0 && std::isfinite(iw) && std::isfinite(ih))) return;
  const double side = std::min(iw, ih);
  ctx.qr_modules(qr.text, x + pad + (iw - side) / 2, pad + (ih - side) / 2, side, out);
}

// A container cell laid into the cell's slot with the cell's style as the
// base its items resolve over.
CellFill cell_under_column(Ctx& ctx, const table::ItemsCell& items, const ComputedStyle& cell_style,
                           const Slot& slot) {
  ComputedStyle base = std::exchange(ctx.style, cell_style);
  CellFill fill = ctx.layout_cell_slot(*items.container, slot, items.scope);
  ctx.style = std::move(base);
  return fill;
}

}  // namespace

namespace table {

std::optional<std::string> CellPath::segment() const {
  std::string out;
  if (!append_segment(out)) return std::nullopt;
  return out;
}

bool CellPath::append_segment(std::string& out) const {
  std::string_view name;
  switch (kind) {
    case Kind::column: name = "columns["; break;
    case Kind::header_group: name = "headerGroups["; break;
    case Kind::filler: return false;
  }
  char digits[24];
  const char* end = std::to_chars(std::begin(digits), std::end(digits), index).ptr;
  out += name;
  out.append(digits, static_cast<std::size_t>(end - digits));
  out += ']';
  return true;
}

PlacedBox cell_box(std::string path, std::optional<std::string> id, double x, double width, double height,
                   double padding, bool hidden) {
  return PlacedBox{.path = std::move(path),
                   .id = std::move(id),
                   .border = {x, 0, width, height},
                   .content = {x + padding, padding, std::max(0.0, width - 2 * padding),
                               std::max(0.0, height - 2 * padding)},
                   .hidden = hidden};
}

std::vector<Cell> merge_empty(std::vector<Cell> cells) {
  const auto empty_text = [](const Cell& c) {
    const auto* t = std::get_if<TextCell>(&c.content);
    return t != nullptr && t->text.empty();
  };
  std::vector<Cell> out;
  out.reserve(cells.size());
  for (Cell& c : cells) {
    if (out.empty() || !empty_text(c) || empty_text(out.back())) {
      out.push_back(std::move(c));
    } else {
      out.back().width += c.width;
    }
  }
  return out;
}

Atom row_atom(Ctx& ctx, const TableGeom& geom, std::optional<double> height, std::vector<Cell> cells,
              const ComputedStyle& row_style, bool hidden, RowUse use) {
  const double pad = geom.row.cell_padding;
  double total = 0;
  for (const Cell& c : cells) total += c.width;
  const bool wrap = use == RowUse::placed || !checks_without_text(height, pad, cells, row_style);
  std::vector<std::optional<MeasuredText>> measured(cells.size());

  double h = 0;
  if (height) {
    h = *height;
  } else {
    h = geom.row.min_height;
    double x = geom.x;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Cell& c = cells[i];
      const double cell_x = std::exchange(x, x + c.width);
      const auto* text = std::get_if<TextCell>(&c.content);
      const auto* items = std::get_if<ItemsCell>(&c.content);
      if (text == nullptr && items == nullptr) continue;  // pictures fit the row; they never size it
      std::string segment;
      const bool named = c.path.append_segment(segment);
      const std::size_t mark = named ? ctx.enter_item(std::move(segment)) : 0;
      if (text != nullptr) {
        TextMeasure m = text_cell_height(ctx, c.style, text->text, c.width, pad, wrap);
        h = std::max(h, m.height);
        measured[i] = std::move(m.measured);
      } else {
        // A trial: what it raises is raised again when the cell is placed.
        const MeasureMark trial = ctx.begin_measure();
        h = std::max(h, cell_under_column(ctx, *items, c.style, Slot{.x = cell_x, .width = c.width}).height);
        ctx.end_measure(trial);
      }
      if (named) ctx.leave_item(mark);
    }
  }

  Atom atom{.height = h};
  if (!hidden) draw_decoration(ctx, row_style, geom.x, total, h, atom.items);
  const std::string table_path = ctx.item_path();
  const Edges padding{pad, pad, pad, pad};
  std::vector<double> drawn_widths;
  drawn_widths.reserve(cells.size());
  double x = geom.x;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    Cell& c = cells[i];
    std::string segment;
    const bool named = c.path.append_segment(segment);
    const std::size_t mark = named ? ctx.enter_item(std::move(segment)) : 0;
    if (auto* text = std::get_if<TextCell>(&c.content)) {
      if (is_vertical(c.style)) {
        ComputedStyle top = c.style;
        top.vertical_align = style::VerticalAlign::top;
        BlockOut block = ctx.vertical_text_block(text->text, top, x, c.width, h, padding);
        std::ranges::move(block.items, std::back_inserter(atom.items));
      } else {
        ctx.cell_text(std::move(text->text), c.style, x, c.width, h, padding, measured[i] ? &*measured[i] : nullptr,
                      atom.items);
      }
    } else if (const auto* image = std::get_if<ImageCell>(&c.content)) {
      draw_decoration(ctx, c.style, x, c.width, h, atom.items);
      draw_image_cell(ctx, c, *image, x, h, pad, atom.items);
    } else if (const auto* qr = std::get_if<QrCell>(&c.content)) {
      draw_decoration(ctx, c.style, x, c.width, h, atom.items);
      draw_qr_cell(ctx, c, *qr, x, h, pad, atom.items);
    } else {
      CellFill fill = cell_under_column(ctx, std::get<ItemsCell>(c.content), c.style,
                                        Slot{.height = h, .x = x, .width = c.width});
      std::ranges::move(fill.items, std::back_inserter(atom.items));
      std::ranges::move(fill.boxes, std::back_inserter(atom.boxes));
    }
    if (named) {
      // The cell's segment is still the innermost one of the path.
      const std::string& own = ctx.path.back();
      std::string path;
      path.reserve(table_path.size() + 1 + own.size());
      path.append(table_path).append(1, '.').append(own);
      atom.boxes.push_back(cell_box(std::move(path), c.id, x, c.width, h, pad, hidden));
      ctx.leave_item(mark);
    }
    drawn_widths.push_back(c.width);
    x += c.width;
  }
  if (!hidden) push_row_grid(atom.items, geom.grid, geom.x, drawn_widths, h);
  return atom;
}

}  // namespace table
}  // namespace vornask::layout
