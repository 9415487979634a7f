// What the atom builders share: the checks of box values they all use, the
// style layers an item authored itself, and the atom of a boxed item.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "layout/engine/ctx.hpp"

namespace vornask::layout {

// The opacity when it lies in 0..1; 1 (opaque) after `invalid_opacity`.
float checked_opacity(Diagnostics& out, double opacity);

// Every layer of style an item writes itself (its first 16 known named
// styles, then its inline style), never what it inherits.
std::vector<const style::Style*> own_layers(const Ctx& ctx, std::span<const std::string> names,
                                            const style::Style& inline_style);

// A height held within the box's minimum and maximum height.
inline double clamp_height(const ResolvedBox& box, double h) { return std::max(std::min(h, box.max_h), box.min_h); }

// An item drawn in a box that fixes its height (the box has `h`): its
// border-box size, the height clamped by its bounds, the box inside its
// insets, and its background and borders drawn first.
struct Framed {
  double w = 0, h = 0;
  layout_tree::BoxRect content{};
  std::vector<LayoutItem> items{};
  float opacity = 1;  // of what is drawn in it, checked
};
Framed framed(Ctx& ctx, const ComputedStyle& s, const ResolvedBox& box, const Region& region);

// The atom of an item drawn in its resolved box, `width` by `height` with
// its top at y = 0: its drawables, one box-index entry at the current item
// path, and its vertical margins around both.
Atom boxed_atom(const Ctx& ctx, const std::optional<std::string>& id, const ResolvedBox& box, double width,
                double height, std::vector<LayoutItem> items);

// The region a box's children are laid out in: its border box (`width`
// wide from the box's left edge, `height` tall when known) less the insets,
// never below 0; em lengths against the box's own font size when it is a
// usable one, else the outer region's.
Region content_region(const ResolvedBox& box, double width, std::optional<double> height, double font_size,
                      const Region& outer);

// Multiplies the opacity of every item, and of the items inside clips, by
// `factor`.
void fade(std::vector<LayoutItem>& items, float factor);

}  // namespace vornask::layout
