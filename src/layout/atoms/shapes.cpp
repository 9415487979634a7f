// Rect and line items.
#include <algorithm>
#include <cmath>

#include "layout/box/atom_parts.hpp"
#include "layout/box/shapes.hpp"
#include "layout/engine/place.hpp"
#include "layout_box/resolve.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using layout_tree::LineShape;
using style::BorderStyleKind;

// A wider line falls back to the default width rather than to this limit: 1200 becomes 1.
constexpr double max_line_width = 1000;
constexpr double default_line_width = 1;

// Comparing sides 1 to 3 with side 0 is enough for all four to be alike. Colour and pattern count
// even where a side's width is 0.
bool uniform_sides(const ComputedStyle& s) {
  for (std::size_t i = 1; i < 4; ++i) {
    if (s.border_width[i] != s.border_width[0] || s.border_color[i] != s.border_color[0] ||
        s.border_style[i] != s.border_style[0]) {
      return false;
    }
  }
  return true;
}

// A line end authored as a point of the parent box.
struct EndPoint {
  // `x` includes the region's left edge, while `y` counts from the region's top.
  double x = 0, y = 0;
};

// Only x gets the region's offset, because atoms are built with their top at y = 0 and moved down
// afterwards. A coordinate that does not resolve lands at 0.
EndPoint land(const geometry::Coordinates& c, const Region& region, Diagnostics& out) {
  return {region.x + layout_box::resolve_x(c.x, region, out).value_or(0),
          layout_box::resolve_y(c.y, region, out).value_or(0)};
}

// The lowest point the stroke reaches (butt ends): the lower end plus half
// the width as far as the stroke runs across the page.
double stroke_bottom(const LineShape& l) {
  const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  const double length = std::hypot(dx, dy);
  // 1 for a level line, 0 for an upright one. At y = 10 with width 4, a level line reaches 12, and
  // an upright line ending there stops at 10. A line without length has no direction and counts as
  // level.
  const double across = length > 0 && std::isfinite(length) ? std::abs(dx) / length : 1;
  return std::max(l.y1, l.y2) + l.width / 2 * across;
}

}  // namespace

std::optional<Atom> Ctx::rect_atom(const model::RectItem& item, const Region& region) {
  ComputedStyle s = resolve_style(item.style_names, *item.style);
  const ResolvedBox box = ResolvedBox::resolve(&*item.box, region, diagnostics, inset_borders(s.border_width));
  // A side of 0 is accepted here, unlike for marks; negative and NaN sides are not.
  if (!box.w || !box.h || !(*box.w >= 0) || !(*box.h >= 0)) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::rect_missing_size));
    return std::nullopt;
  }
  const double w = box.w_or_fill(region, 0);
  const double h = clamp_height(box, *box.h);
  // Rounded corners are drawn by one stroked outline, which has one width,
  // colour and pattern.
  if (s.border_radius && s.border_radius->value != 0 && !uniform_sides(s)) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::shape_border_sides_ignored).arg("item", "rect"));
    // Done before `decoration_paint`, so the outline is built from side 0 alone.
    s.border_width.fill(s.border_width[0]);
    s.border_color.fill(s.border_color[0]);
    s.border_style.fill(s.border_style[0]);
  }
  std::vector<LayoutItem> items;
  // A rect with nothing to paint still gets its atom and keeps its place.
  if (const auto paint = decoration_paint(s, box.x, w, h)) paint->emit(items, 0, h);
  return boxed_atom(*this, item.id, box, w, h, std::move(items));
}

// Settles width, colour, opacity and pattern first, so a deferred line and one drawn at once carry
// the same checked values. A line always yields an atom; bad values are replaced, not refused.
Atom Ctx::line_atom(const model::LineItem& item, const Region& region) {
  double width = item.style.width.value_or(default_line_width);
  if (!std::isfinite(width) || width < 0 || width > max_line_width) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_line_width)
                         .arg("value", width)
                         .arg("max", max_line_width)
                         .arg("default", default_line_width));
    width = default_line_width;
  }
  const Color color = color_or_black(item.style.color);
  const float opacity = checked_opacity(diagnostics, item.style.opacity.value_or(1));
  const BorderStyleKind pattern = item.style.style.value_or(BorderStyleKind::solid);
  const auto dash = dash_of(pattern, width);

  const auto* from = std::get_if<geometry::Coordinates>(&item.from);
  const auto* to = std::get_if<geometry::Coordinates>(&item.to);
  // One end that is not a point is enough to defer the whole line, since neither its length nor
  // its direction is known yet.
  if (from == nullptr || to == nullptr) {
    return defer(PendingLine{.from = PendingEnd::of(item.from),
                             .to = PendingEnd::of(item.to),
                             .width = width,
                             .color = color,
                             .opacity = opacity,
                             .dash = dash,
                             .double_ = pattern == BorderStyleKind::double_},
                 item.id);
  }
  const EndPoint a = land(*from, region, diagnostics), b = land(*to, region, diagnostics);
  const LineShape line{.x1 = a.x, .y1 = a.y, .x2 = b.x, .y2 = b.y, .width = width, .color = color,
                       .opacity = opacity, .dash = dash};
  Atom atom;
  // The pair replaces the single stroke, but the placed box and the height below still come from
  // the single line.
  if (pattern == BorderStyleKind::double_) {
    for (const LineShape& l : double_lines(line)) atom.items.emplace_back(l);
  } else {
    atom.items.emplace_back(line);
  }
  atom.boxes.push_back(line_placed_box(item_path(), item.id, a.x, a.y, b.x, b.y));
  const double bottom = stroke_bottom(line);
  // The height runs from the region's top to the lowest ink, so a level line at y = 10 with width
  // 4 takes 12. The atom has no `geometry`, so `border_height` later returns this height as it is.
  atom.height = std::isfinite(bottom) ? std::max(0.0, bottom) : 0;
  return atom;
}

}  // namespace vornask::layout
