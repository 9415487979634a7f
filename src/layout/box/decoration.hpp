// The background and borders of a box. `Ctx::decoration_paint` checks a
// style's values once; the paint then draws them for a box of any height,
// so every fragment of a split block draws its own frame.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "layout_tree/box_index.hpp"
#include "layout_tree/tree.hpp"
#include "style/border.hpp"

namespace vornask::layout {

using layout_tree::BoxRect;
using layout_tree::Color;
using layout_tree::LayoutItem;

// Borders wider than this are not drawn.
inline constexpr double max_border_width = 1000;

// The border widths (top, right, bottom, left) a box's content is inset
// by: each side's width when it can be drawn (finite, 0..1000), else 0. The
// decoration warns about the others.
std::array<double, 4> inset_borders(const std::array<double, 4>& widths);

struct DecorationPaint {
  double x = 0, width = 0;
  std::optional<Color> background{};
  // Top, right, bottom, left; a side of width 0 is not drawn.
  std::array<double, 4> border_widths{};
  std::array<Color, 4> border_colors{};
  std::array<style::BorderStyleKind, 4> border_styles{};
  layout_tree::Corners radius{};
  float opacity = 1;

  bool has_border() const;

  // Appends the drawables of a box `height` tall whose top is at `y`: the
  // background, then the borders. Four equal sides make one stroked
  // rectangle inset by half the width (rounded with the corners); other
  // sides are drawn one by one.
  void emit(std::vector<LayoutItem>& out, double y, double height) const;

  friend bool operator==(const DecorationPaint&, const DecorationPaint&) = default;
};

// Each side whose width is above 0, in its pattern and colour: solid as one
// line along the side, double as two of a third the width, dashed and dotted
// as dashed lines. The top and bottom sides run the full width and the left
// and right sides between them, so the sides meet at the corners.
void push_side_borders(std::vector<LayoutItem>& out, const std::array<double, 4>& widths,
                       const std::array<Color, 4>& colors, const std::array<style::BorderStyleKind, 4>& patterns,
                       const BoxRect& rect, float opacity);

// The colour of a "#rrggbb" text (hex digits in either case); none for any
// other text.
std::optional<Color> parse_color(std::string_view text);

// The dash of a line or border `width` thick in a pattern; none for solid
// and double.
std::optional<layout_tree::Dash> dash_of(style::BorderStyleKind pattern, double width);

}  // namespace vornask::layout
