// The style an item is laid out with: the root defaults with the named and
// inline styles of the item and its ancestors applied. Text properties are
// inherited by children; box properties (background, borders, radius,
// opacity, vertical alignment, overflow) belong to the one box and reset for
// each child. Values are resolved to points but not checked: layout checks a
// value where it uses it, so a warning carries the using item's path.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "geometry/length.hpp"
#include "style/border.hpp"
#include "style/enums.hpp"
#include "style/style.hpp"
#include "style/writing.hpp"

namespace vornask::layout_tree {

struct ComputedStyle {
  // Inherited.
  double font_size = 10;        // points
  double root_font_size = 10;   // points: the base of rem lengths
  double line_height = 1.4;     // a factor of the font size
  double letter_spacing = 0;    // points
  std::optional<std::string> font_family{};
  std::optional<std::string> color{};  // as written
  std::optional<style::TextAlign> text_align{};
  std::optional<style::LineBreak> line_break{};
  std::optional<style::TextSpacingTrim> text_spacing_trim{};
  std::optional<style::HangingPunctuation> hanging_punctuation{};
  std::optional<style::TextOverflow> text_overflow{};
  std::optional<style::FontWeight> font_weight{};
  std::optional<style::FontStyle> font_style{};
  std::optional<style::TextDecoration> text_decoration{};
  std::optional<style::WritingMode> writing_mode{};
  std::optional<style::TextOrientation> text_orientation{};
  std::optional<style::TextCombineUpright> text_combine_upright{};

  // Box properties, per side top, right, bottom, left.
  std::optional<std::string> background_color{};  // as written
  std::array<double, 4> border_width{};
  std::array<std::optional<std::string>, 4> border_color{};
  std::array<style::BorderStyleKind, 4> border_style{};
  std::optional<geometry::Length> border_radius{};  // resolved against the box that draws it
  double opacity = 1;
  std::optional<style::VerticalAlign> vertical_align{};
  std::optional<style::Overflow> overflow{};

  // A copy with every property `s` sets applied. A font size in em or % is
  // taken of the current font size, in rem of the root font size; a letter
  // spacing in em of the new font size. Border sides are applied one by one.
  ComputedStyle overlaid(const style::Style& s) const;

  // The style a child starts from: inherited properties kept, box
  // properties back at their defaults.
  ComputedStyle child() const;

  friend bool operator==(const ComputedStyle&, const ComputedStyle&) = default;
};

}  // namespace vornask::layout_tree
