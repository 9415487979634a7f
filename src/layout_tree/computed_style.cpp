/*
 * Derives one item's style from another without changing the source. `overlaid` copies the current
 * style and replaces what the given style sets, turning font size and letter spacing into points;
 * `child` copies it and puts the box properties back. Going down a tree, `child` gives the
 * starting style and `overlaid` applies the item's own styles to it.
 */
#include "layout_tree/computed_style.hpp"

namespace vornask::layout_tree {
namespace {

using geometry::Length;

// Points of a length whose em and % are taken of `em` and rem of `rem`.
double points(const Length& l, double em, double rem) {
  switch (l.form) {
    case Length::Form::Pt: return l.value;
    case Length::Form::Physical: return l.value * geometry::points_per_unit(l.unit);
    case Length::Form::Percent: return l.value / 100 * em;
    case Length::Form::Em: return l.value * em;
    case Length::Form::Rem: return l.value * rem;
  }
  // Reached only by a form outside the cases above; the value then passes through unconverted.
  return l.value;
}

template <class T>
void take(std::optional<T>& into, const std::optional<T>& from) {
  if (from) into = from;
}

// An unset side keeps what `into` already had, so a style that sets only the top width leaves the
// other three alone.
template <class T, class Side>
void take_sides(std::array<T, 4>& into, const std::optional<Side>& from) {
  if (!from) return;
  for (std::size_t i = 0; i < 4; ++i) {
    if (from->values[i]) into[i] = *from->values[i];
  }
}

}  // namespace

ComputedStyle ComputedStyle::overlaid(const style::Style& s) const {
  ComputedStyle out = *this;
  // The base is this object's font size, not the copy's: at 10 points, both 2em and 200% give 20.
  if (s.font_size) out.font_size = points(*s.font_size, font_size, root_font_size);
  take(out.font_family, s.font_family);
  if (s.line_height) out.line_height = *s.line_height;
  take(out.color, s.color);
  take(out.text_align, s.text_align);
  take(out.vertical_align, s.vertical_align);
  take(out.line_break, s.line_break);
  take(out.text_spacing_trim, s.text_spacing_trim);
  take(out.hanging_punctuation, s.hanging_punctuation);
  take(out.background_color, s.background_color);
  take_sides(out.border_width, s.border_width);
  take_sides(out.border_color, s.border_color);
  take_sides(out.border_style, s.border_style);
  take(out.border_radius, s.border_radius);
  take(out.text_overflow, s.text_overflow);
  take(out.font_weight, s.font_weight);
  take(out.font_style, s.font_style);
  // Must follow the font size step, as it reads the new size: going from 10 to 20 points, 0.1em
  // gives 2, not 1.
  if (s.letter_spacing) out.letter_spacing = points(*s.letter_spacing, out.font_size, root_font_size);
  take(out.overflow, s.overflow);
  take(out.text_decoration, s.text_decoration);
  if (s.opacity) out.opacity = *s.opacity;
  take(out.writing_mode, s.writing_mode);
  take(out.text_orientation, s.text_orientation);
  take(out.text_combine_upright, s.text_combine_upright);
  return out;
}

ComputedStyle ComputedStyle::child() const {
  ComputedStyle out = *this;
  // A default-constructed style supplies the reset values, so they are stated only in the struct.
  // A new box property must be added to this list, or the copy above would hand it down to
  // children.
  const ComputedStyle fresh;
  out.background_color = fresh.background_color;
  out.border_width = fresh.border_width;
  out.border_color = fresh.border_color;
  out.border_style = fresh.border_style;
  out.border_radius = fresh.border_radius;
  out.opacity = fresh.opacity;
  out.vertical_align = fresh.vertical_align;
  out.overflow = fresh.overflow;
  return out;
}

}  // namespace vornask::layout_tree
