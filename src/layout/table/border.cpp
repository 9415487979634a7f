/*
 * Turns a table's authored border styles into what is drawn: one width and colour for the lines
 * between cells, or an outer frame with its own values per side. grid_border makes that choice
 * once for the table; push_row_grid then draws the inner lines for a single row, and push_frame
 * draws the frame round a given rectangle.
 */
#include "layout/table/border.hpp"

#include <cmath>

#include "layout/engine/ctx.hpp"
#include "layout/table/style.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using layout_tree::LineShape;
using layout_tree::RectShape;

constexpr double max_grid_width = 1000;

// The width when it is a finite number within 0..=1000; else 0 after
// `invalid_border_width`.
double checked_grid_width(double w, Diagnostics& out) {
  // Both ends are allowed: 1000 passes, while 1000.5, -1 and NaN are reported and become 0.
  if (std::isfinite(w) && w >= 0 && w <= max_grid_width) return w;
  out.push(Diagnostic::new_(DiagnosticCode::invalid_border_width).arg("value", w).arg("max", max_grid_width));
  return 0;
}

// The one colour text of a border colour that sets all four sides alike.
std::optional<std::string> one_grid_color(const std::optional<style::BorderColor>& c) {
  if (!c) return std::nullopt;
  const auto sides = c->sides();
  for (const auto& side : sides) {
    // A missing first side returns in the first round, before sides[0] is dereferenced. Three red
    // sides and a blue one give no colour.
    if (!side || *side != *sides[0]) return std::nullopt;
  }
  return sides[0];
}

}  // namespace

GridBorder Ctx::grid_border(const model::TableItem& item) {
  const auto& styles = input.template_.styles;
  const auto names = std::span<const std::string>(item.style_names);
  const style::Style& own = *item.style;
  const auto width = table_style::authored(styles, names, own, &style::Style::border_width);
  const auto color = table_style::authored(styles, names, own, &style::Style::border_color);
  const auto pattern = table_style::authored(styles, names, own, &style::Style::border_style);

  if (table_style::authored(styles, names, own, &style::Style::border_radius)) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::border_radius_ignored).arg("context", "a table"));
  }

  GridBorder grid;
  // A uniform width sets the inner lines and makes no frame; a width in another form makes a frame
  // and leaves the inner width alone.
  if (width && width->form == style::SideForm::Uniform) {
    grid.inner_width = width->sides()[0];
  } else if (width) {
    OuterFrame frame;
    const auto widths = width->sides();
    for (std::size_t i = 0; i < 4; ++i) frame.widths[i] = checked_grid_width(widths[i], diagnostics);
    const auto colors = color ? color->sides() : std::array<std::optional<std::string>, 4>{};
    for (std::size_t i = 0; i < 4; ++i) frame.colors[i] = color_or_black(colors[i]);
    frame.styles = pattern ? pattern->sides() : std::array<style::BorderStyleKind, 4>{};
    grid.frame = frame;
  }
  // The uniform width is checked here, the frame's widths in their loop above. A uniform 1200
  // becomes 0, and push_row_grid then draws nothing.
  grid.inner_width = checked_grid_width(grid.inner_width, diagnostics);
  grid.inner_color = color_or_black(one_grid_color(color));
  return grid;
}

void push_row_grid(std::vector<LayoutItem>& out, const GridBorder& grid, double x0,
                   std::span<const double> cell_widths, double height) {
  if (!(grid.inner_width > 0)) return;
  double total = 0;
  for (const double w : cell_widths) total += w;
  out.emplace_back(RectShape{.x = x0,
                             .y = 0,
                             .w = total,
                             .h = height,
                             .stroke = grid.inner_color,
                             .stroke_width = grid.inner_width,
                             .fill = std::nullopt,
                             .opacity = 1});
  double x = x0;
  // The rectangle already draws the outer edges, so lines go only between cells: widths 100, 50
  // and 80 from x0 = 10 give lines at 110 and 160. Writing i + 1 keeps an empty span from wrapping
  // below 0.
  for (std::size_t i = 0; i + 1 < cell_widths.size(); ++i) {
    x += cell_widths[i];
    out.emplace_back(
        LineShape{.x1 = x, .y1 = 0, .x2 = x, .y2 = height, .width = grid.inner_width, .color = grid.inner_color});
  }
}

// Entry i of the widths, colours and styles belongs to the same side, so the arrays must keep one
// order.
void push_frame(std::vector<LayoutItem>& out, const OuterFrame& frame, const BoxRect& rect) {
  push_side_borders(out, frame.widths, frame.colors, frame.styles, rect, 1);
}

}  // namespace vornask::layout
