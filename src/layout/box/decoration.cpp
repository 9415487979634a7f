/*
 * Turns a style's background, border, radius and opacity values into drawables for a box.
 * Ctx::decoration_paint does the checking: a bad value is reported and replaced by a harmless one,
 * so the resulting DecorationPaint can be emitted without further checks. DecorationPaint::emit
 * then appends the background and either a single frame, a double frame or separate sides from
 * push_side_borders. inset_borders applies the same width limits for layout without reporting, so
 * it can run before the paint exists. Widths, colours and patterns are indexed top, right, bottom,
 * left throughout.
 */
#include "layout/box/decoration.hpp"

#include <algorithm>
#include <cmath>

#include "diagnostics/echo.hpp"
#include "layout/box/shapes.hpp"
#include "layout/engine/ctx.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using layout_tree::Corners;
using layout_tree::LineShape;
using layout_tree::RectShape;
using style::BorderStyleKind;

// Gives -1 for a character that is no hex digit, which parse_color tests before it combines two
// digits.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string echo32(std::string_view text) { return diagnostics::sanitize_marked(text, 32); }

// A stroked rectangle whose stroke, `w` wide, lies `inset` inside the box,
// its corners keeping the box's outer radii.
RectShape inset_frame(const BoxRect& box, double inset, double w, Color color, const Corners& radius,
                      std::optional<layout_tree::Dash> dash, float opacity) {
  // The stroke is centred on the rectangle's outline, so the outline has to move inwards. In a box
  // 100 wide, inset 2 with a stroke of 4 gives an outline 96 wide whose stroke covers the
  // outermost 4 of the box. A radius of 10 becomes 8 on that outline, which leaves the outer edge
  // of the stroke at 10. A box smaller than twice the inset collapses to size 0 instead of turning
  // negative.
  return RectShape{.x = box.x + inset,
                   .y = box.y + inset,
                   .w = std::max(0.0, box.w - 2 * inset),
                   .h = std::max(0.0, box.h - 2 * inset),
                   .stroke = color,
                   .stroke_width = w,
                   .fill = std::nullopt,
                   .opacity = opacity,
                   .radius = {std::max(0.0, radius.rx - inset), std::max(0.0, radius.ry - inset)},
                   .dash = dash};
}

// The points of a radius written as a length; % is taken of the box side.
double radius_points(const geometry::Length& l, const ComputedStyle& s, double side) {
  switch (l.form) {
    case geometry::Length::Form::Pt: return l.value;
    case geometry::Length::Form::Physical: return l.value * geometry::points_per_unit(l.unit);
    // The caller passes the width for rx and the height for ry, so 50% on an 80 by 40 box gives 40
    // and 20, an elliptical corner.
    case geometry::Length::Form::Percent: return l.value / 100 * side;
    case geometry::Length::Form::Em: return l.value * s.font_size;
    case geometry::Length::Form::Rem: return l.value * s.root_font_size;
  }
  return l.value;
}

}  // namespace

std::array<double, 4> inset_borders(const std::array<double, 4>& widths) {
  std::array<double, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) {
    const double w = widths[i];
    // These limits must match the ones in decoration_paint, or the content would be inset by a
    // border that is not drawn because of its width. Exactly 1000 is accepted.
    out[i] = std::isfinite(w) && w >= 0 && w <= max_border_width ? w : 0;
  }
  return out;
}

std::optional<Color> parse_color(std::string_view text) {
  // The fixed length of seven is what makes the indexing in the loop valid: it reads positions 1
  // to 6 without a further bounds check.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  float channels[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const int hi = hex_digit(text[1 + 2 * i]), lo = hex_digit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Two digits make one channel from 0 to 1: "80" is 8 * 16 + 0 = 128, about 0.502, and "ff" is
    // 255, exactly 1.
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2]};
}

std::optional<layout_tree::Dash> dash_of(BorderStyleKind pattern, double width) {
  switch (pattern) {
    // The pattern scales with the thickness: a dashed border 2 wide gets 6 and 6, a dotted one 2
    // and 2.
    case BorderStyleKind::dashed: return layout_tree::Dash{3 * width, 3 * width};
    case BorderStyleKind::dotted: return layout_tree::Dash{width, width};
    case BorderStyleKind::solid:
    case BorderStyleKind::double_: return std::nullopt;
  }
  return std::nullopt;
}

void push_side_borders(std::vector<LayoutItem>& out, const std::array<double, 4>& widths,
                       const std::array<Color, 4>& colors, const std::array<BorderStyleKind, 4>& patterns,
                       const BoxRect& r, float opacity) {
  // Negative and NaN widths count as 0 here, so a side that is skipped below does not shorten the
  // left and right lines.
  const double top = widths[0] > 0 ? widths[0] : 0, bottom = widths[2] > 0 ? widths[2] : 0;
  const double right_x = r.x + r.w, bottom_y = r.y + r.h;
  // Each side as the line along its centre: top and bottom full width,
  // left and right between them.
  const std::array<LineShape, 4> sides{
      LineShape{.x1 = r.x, .y1 = r.y + top / 2, .x2 = right_x, .y2 = r.y + top / 2},
      LineShape{.x1 = right_x - widths[1] / 2, .y1 = r.y + top, .x2 = right_x - widths[1] / 2, .y2 = bottom_y - bottom},
      LineShape{.x1 = r.x, .y1 = bottom_y - bottom / 2, .x2 = right_x, .y2 = bottom_y - bottom / 2},
      LineShape{.x1 = r.x + widths[3] / 2, .y1 = r.y + top, .x2 = r.x + widths[3] / 2, .y2 = bottom_y - bottom},
  };
  // With a box 100 by 50 at the origin and widths 4, 2, 4, 2, the top line runs at y = 2 from x =
  // 0 to 100, and the right line at x = 99 from y = 4 to 46. The sides touch at the corners
  // without overlapping, so a translucent border does not darken there.
  for (std::size_t i = 0; i < 4; ++i) {
    // Written as a negated comparison so that NaN is skipped too.
    if (!(widths[i] > 0)) continue;
    LineShape line = sides[i];
    line.width = widths[i];
    line.color = colors[i];
    line.opacity = opacity;
    if (patterns[i] == BorderStyleKind::double_) {
      // Each of the two lines is drawn without a dash, hence the continue before dash_of.
      for (const LineShape& l : double_lines(line)) out.emplace_back(l);
      continue;
    }
    line.dash = dash_of(patterns[i], widths[i]);
    out.emplace_back(line);
  }
}

bool DecorationPaint::has_border() const {
  return std::ranges::any_of(border_widths, [](double w) { return w > 0; });
}

void DecorationPaint::emit(std::vector<LayoutItem>& out, double y, double height) const {
  const BoxRect box{x, y, width, height};
  // The fill covers the whole border box and is appended before the borders, so they lie over it.
  if (background) {
    out.emplace_back(RectShape{.x = x, .y = y, .w = width, .h = height, .fill = background, .opacity = opacity,
                               .radius = radius});
  }
  if (!has_border()) return;
  const double w = border_widths[0];
  // A single frame has room for one width, one colour and one pattern, so all four sides must
  // agree in all three. One differing side sends the whole border to push_side_borders, which
  // takes no radius.
  const bool uniform = std::ranges::all_of(border_widths, [&](double v) { return v == w; }) &&
                       std::ranges::all_of(border_colors, [&](const Color& c) { return c == border_colors[0]; }) &&
                       std::ranges::all_of(border_styles, [&](BorderStyleKind k) { return k == border_styles[0]; });
  if (!uniform) {
    push_side_borders(out, border_widths, border_colors, border_styles, box, opacity);
    return;
  }
  const Color color = border_colors[0];
  // For a width of 6 the insets are 1 and 5 with strokes of 2, which cover 0 to 2 and 4 to 6 from
  // the edge and leave the middle third open.
  if (border_styles[0] == BorderStyleKind::double_) {
    // Two strokes of a third of the width along the outer and inner thirds.
    out.emplace_back(inset_frame(box, w / 6, w / 3, color, radius, std::nullopt, opacity));
    out.emplace_back(inset_frame(box, w * 5 / 6, w / 3, color, radius, std::nullopt, opacity));
    return;
  }
  out.emplace_back(inset_frame(box, w / 2, w, color, radius, dash_of(border_styles[0], w), opacity));
}

// The height only serves to resolve the vertical radius and is not stored; emit receives its own
// height for each box it draws.
std::optional<DecorationPaint> Ctx::decoration_paint(const ComputedStyle& s, double x, double width, double height) {
  DecorationPaint paint{.x = x, .width = width};
  if (s.background_color) {
    paint.background = parse_color(*s.background_color);
    // An unreadable background only drops the fill; the borders are still examined and may yet be
    // drawn.
    if (!paint.background) {
      diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_color)
                           .arg("value", echo32(*s.background_color))
                           .arg("fallback", "drawing no background"));
    }
  }
  // Four equal sides raise one warning, not four.
  std::optional<double> bad_width;
  std::optional<std::string> bad_color;
  for (std::size_t i = 0; i < 4; ++i) {
    double w = s.border_width[i];
    if (!std::isfinite(w) || w < 0 || w > max_border_width) {
      // A bad width is compared with the last bad one, so four sides of 2000 give one warning,
      // while differing bad widths are reported separately.
      if (!bad_width || *bad_width != w) {
        diagnostics.push(
            Diagnostic::new_(DiagnosticCode::invalid_border_width).arg("value", w).arg("max", max_border_width));
      }
      bad_width = w;
      w = 0;
    }
    paint.border_styles[i] = s.border_style[i];
    // Colours are parsed only for sides that have a width, so a bad colour on a side of width 0
    // goes unreported. A side without a colour keeps its width and the default Color.
    if (w > 0 && s.border_color[i]) {
      if (const auto c = parse_color(*s.border_color[i])) {
        paint.border_colors[i] = *c;
      } else {
        if (bad_color != s.border_color[i]) {
          diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_color)
                               .arg("value", echo32(*s.border_color[i]))
                               .arg("fallback", "drawing no border"));
        }
        bad_color = s.border_color[i];
        // Setting the width to 0 is how a side is switched off, since has_border and
        // push_side_borders look only at widths.
        w = 0;
      }
    }
    paint.border_widths[i] = w;
  }
  // With nothing to draw, the radius and opacity are not examined; container_layout checks the
  // opacity itself in that case.
  if (!paint.background && !paint.has_border()) return std::nullopt;

  if (s.border_radius) {
    const double rx = radius_points(*s.border_radius, s, width);
    const double ry = radius_points(*s.border_radius, s, height);
    // Both radii must be valid, or neither is used and the corners stay square. The warning names
    // rx when it is the bad one, otherwise ry.
    if (std::isfinite(rx) && std::isfinite(ry) && rx >= 0 && ry >= 0) {
      paint.radius = {rx, ry};
    } else {
      diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_border_radius)
                           .arg("value", std::isfinite(rx) && rx >= 0 ? ry : rx)
                           .arg("fallback", "square corners"));
    }
  }
  // An opacity outside 0 to 1, or not finite, is reported and leaves the paint fully opaque.
  if (std::isfinite(s.opacity) && s.opacity >= 0 && s.opacity <= 1) {
    paint.opacity = static_cast<float>(s.opacity);
  } else {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_opacity).arg("value", s.opacity));
  }
  return paint;
}

}  // namespace vornask::layout
