// Moving laid-out items and atoms, and the box-index entries of placed
// items.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "layout/engine/ctx.hpp"

namespace vornask::layout {

// Copies moved down by dy / right by dx: every line of a text block (and the
// runs of horizontal text, whose x is on the page), rectangles, both ends of
// lines, images, every point of every path, a clip with all it holds.
std::vector<LayoutItem> translate(std::span<const LayoutItem> items, double dy);
std::vector<LayoutItem> translate_x(std::span<const LayoutItem> items, double dx);
// The same moves done in place, by dx right and dy down.
void move_items(std::span<LayoutItem> items, double dx, double dy);

// The atom unchanged when both margins are exactly 0; else its items and
// entries moved down by `top` and its height max(0, top + height + bottom)
// (0 when that is not a number).
Atom with_vertical_margin(Atom atom, double top, double bottom);

// With an explicit width and an auto left margin, the atom (its geometry
// too) moved right by the free space of the region, half of it when the
// right margin is auto as well; else unchanged.
Atom h_auto_margin(Atom atom, const Region& region);

// The item's `box`, when its kind has one and it is written.
const geometry::OptBox* box_of(const model::Item& item);

// The entry of an item laid out in its resolved box, `width` by `height`
// with its top at y = 0; the content box lies inside the insets.
PlacedBox placed_box(std::string path, std::optional<std::string> id, const ResolvedBox& box, double width,
                     double height);
// The entry of a line: the rectangle its two ends span.
PlacedBox line_placed_box(std::string path, std::optional<std::string> id, double x1, double y1, double x2,
                          double y2);
// An entry whose border and content boxes are both (x, y, w, h).
PlacedBox placed_box_rect(std::string path, std::optional<std::string> id, double x, double y, double w, double h);

}  // namespace vornask::layout
