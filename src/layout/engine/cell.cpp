// One cell container laid into a slot (a repeat's grid slot, a table cell)
// under the element it shows.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "layout/box/atom_parts.hpp"
#include "layout/engine/place.hpp"

namespace vornask::layout {

// Lays the cell out as a box that fills the slot's width and, if the slot has a height, its height
// too. The context's style and scope are replaced while the children are laid out and put back
// afterwards, so the next cell starts from the outer ones.
CellFill Ctx::layout_cell_slot(const model::ContainerItem& cell, const Slot& slot, Scope scope_in) {
  const std::size_t mark = enter_item("cell");
  const Region region{.height = slot.height,
                      .x = slot.x,
                      .width = slot.width,
                      .font_size = style.font_size,
                      .root_font_size = style.root_font_size};
  const geometry::OptBox* spec = cell.box.get();
  ComputedStyle s = resolve_style(cell.style_names, *cell.style);
  const auto borders = inset_borders(s.border_width);
  const ResolvedBox box = ResolvedBox::resolve(spec, region, diagnostics, borders);
  const double start = (spec != nullptr ? resolve_y(spec->y, region).value_or(0) : 0) + box.margin.top;
  const double w = box.w_or_fill(region, 0);
  std::optional<double> h = box.h;
  // In a slot 100 high, a start of 10 and a bottom margin of 5 leave 85. Without a slot height, h
  // stays empty until the content is known.
  if (!h && slot.height) h = std::max(0.0, *slot.height - start - box.margin.bottom);

  const auto& in = box.insets;
  const Region inner = content_region(box, w, h, s.font_size, region);
  const bool clip = s.overflow == style::Overflow::hidden;

  ComputedStyle outer_style = std::exchange(style, s);
  std::optional<Scope> outer_scope = std::exchange(scope, std::move(scope_in));
  Children children = layout_box_children(cell.items, spec, inner, 1, clip);
  scope = std::move(outer_scope);
  style = std::move(outer_style);

  if (!h) h = clamp_height(box, children.content_height + in.top + in.bottom);
  // A height that is not finite becomes 0, and a negative one is raised to 0.
  const double height = std::isfinite(*h) ? std::max(0.0, *h) : 0;

  CellFill out;
  out.boxes.push_back(placed_box(item_path(), cell.id, box, w, height).shifted(start));
  for (PlacedBox& b : children.boxes) {
    // The boxes move by the same distance as the drawn items further down; the two must stay equal
    // for the index to match the drawing.
    b.shift(0, start + in.top);
    out.boxes.push_back(std::move(b));
  }

  // Emitted before the children's items, so the decoration lies beneath them and outside the clip.
  const auto paint = decoration_paint(s, box.x, w, height);
  if (paint) paint->emit(out.items, start, height);
  move_items(children.items, 0, start + in.top);
  fade(children.items, paint ? paint->opacity : checked_opacity(diagnostics, s.opacity));
  if (clip) {
    out.items.emplace_back(layout_tree::ClipShape{.x = box.x,
                                                  .y = start,
                                                  .w = w,
                                                  .h = height,
                                                  .radius = paint ? paint->radius : layout_tree::Corners{},
                                                  .items = std::move(children.items)});
  } else {
    std::move(children.items.begin(), children.items.end(), std::back_inserter(out.items));
  }

  leave_item(mark);
  // The height reported to the caller includes the offset above the box and the margin below it.
  const double taken = start + height + box.margin.bottom;
  out.height = std::isfinite(taken) ? std::max(0.0, taken) : 0;
  return out;
}

}  // namespace vornask::layout
