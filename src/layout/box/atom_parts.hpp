// What the atom builders share: the checks of box values they all use, the
// style layers an item authored itself, and the atom of a boxed item.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "layout/engine/ctx.hpp"

namespace vornask::layout {

// Borders wider than this are not drawn.
inline constexpr double max_border_width = 1000;

// The border widths a box's content is inset by: each side's width when it
// can be drawn (finite, 0..1000), else 0. The decoration warns about the
// others.
std::array<double, 4> inset_borders(const ComputedStyle& s);

// The opacity when it lies in 0..1; 1 (opaque) after `invalid_opacity`.
float checked_opacity(Diagnostics& out, double opacity);

// Every layer of style an item writes itself (its first 16 known named
// styles, then its inline style), never what it inherits.
std::vector<const style::Style*> own_layers(const Ctx& ctx, std::span<const std::string> names,
                                            const style::Style& inline_style);

// The atom of an item drawn in its resolved box, `width` by `height` with
// its top at y = 0: its drawables, one box-index entry at the current item
// path, and its vertical margins around both.
Atom boxed_atom(const Ctx& ctx, const std::optional<std::string>& id, const ResolvedBox& box, double width,
                double height, std::vector<LayoutItem> items);

// Multiplies the opacity of every item, and of the items inside clips, by
// `factor`.
void fade(std::vector<LayoutItem>& items, float factor);

}  // namespace vornask::layout
