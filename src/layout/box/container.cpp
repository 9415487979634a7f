// Container items: a decorated box whose children are laid out in its
// content box, as a flex line or a grid, clipped when its overflow is hidden.
#include <algorithm>
#include <cmath>
#include <utility>

#include "layout/box/atom_parts.hpp"
#include "layout/box/children.hpp"
#include "layout/engine/place.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// Sums of floating-point heights may exceed the available height by less than this without being
// reported as overflow.
constexpr double overflow_tolerance = 0.01;

}  // namespace

std::optional<Atom> container_layout(Ctx& ctx, const model::ContainerItem& item, const Region& region,
                                     std::uint32_t depth, std::optional<double> height) {
  // Depth 32 is still laid out; depth 33 is reported and gives no atom, before any style or child
  // is touched, so the recursion ends here.
  if (depth > max_container_depth) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::container_depth_exceeded).arg("max", max_container_depth));
    return std::nullopt;
  }
  ComputedStyle s = ctx.resolve_style(item.style_names, *item.style);
  const auto borders = inset_borders(s.border_width);
  ResolvedBox box = ResolvedBox::resolve(item.box.get(), region, ctx.diagnostics, borders);
  // The imposed height has to replace box.h before the content region is built, because the
  // children only see it as a definite height through `inner`.
  if (height) box.h = height;
  const double w = box.w_or_fill(region, 0);
  const auto& in = box.insets;
  const Region inner =
      content_region(box, w, box.h ? std::optional(clamp_height(box, *box.h)) : std::nullopt, s.font_size, region);
  const std::optional<double>& inner_height = inner.height;
  const bool clip = s.overflow == style::Overflow::hidden;

  // The children resolve their styles over the container's.
  ComputedStyle outer = std::exchange(ctx.style, s);
  // The children read ctx.style, so the container's style stays in place for exactly this call;
  // the saved one returns before anything else is laid out.
  Ctx::Children children = ctx.layout_box_children(item.items, item.box.get(), inner, depth, clip);
  ctx.style = std::move(outer);

  // Without an own or imposed height, the children's height plus the top and bottom insets is
  // used: content 40 with insets of 10 and 10 gives 60 before clamping.
  const double h = box.h ? clamp_height(box, *box.h) : clamp_height(box, children.content_height + in.top + in.bottom);
  if (inner_height && !clip && children.content_height > *inner_height + overflow_tolerance) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::container_overflow)
                             .arg("content", children.content_height)
                             .arg("avail", *inner_height));
  }

  std::vector<LayoutItem> items;
  const auto paint = ctx.decoration_paint(s, box.x, w, h);
  if (paint) paint->emit(items, 0, h);
  std::vector<LayoutItem> inside = std::move(children.items);
  // The children were laid out from y = 0 at the top of the content box. Drawables move down by
  // the top inset here and the box entries by the same amount below; x needs no shift, as `inner`
  // already carries it.
  move_items(inside, 0, in.top);
  // decoration_paint returns none before it looks at the opacity, so an undecorated container
  // checks it here. Either way it is checked once and the children fade with it.
  fade(inside, paint ? paint->opacity : checked_opacity(ctx.diagnostics, s.opacity));
  if (clip) {
    // The padding box: inside the borders, its corners the border's inner
    // curve.
    layout_tree::Corners radius{};
    if (paint) {
      // Each radius shrinks by the wider of the two borders it meets: rx 10 with left 4 and right
      // 2 gives 6, never below 0.
      radius = {std::max(0.0, paint->radius.rx - std::max(borders[1], borders[3])),
                std::max(0.0, paint->radius.ry - std::max(borders[0], borders[2]))};
    }
    items.emplace_back(layout_tree::ClipShape{.x = box.x + borders[3],
                                              .y = borders[0],
                                              .w = std::max(0.0, w - borders[1] - borders[3]),
                                              .h = std::max(0.0, h - borders[0] - borders[2]),
                                              .radius = radius,
                                              .items = std::move(inside)});
  } else {
    std::move(inside.begin(), inside.end(), std::back_inserter(items));
  }

  Atom atom{.geometry = box, .items = std::move(items), .boxes = {}, .height = h};
  // The container's own entry goes in first: flex layout reads a child's drawn width from the
  // front entry.
  atom.boxes.push_back(placed_box(ctx.item_path(), item.id, box, w, h));
  for (PlacedBox& b : children.boxes) {
    b.shift(0, in.top);
    atom.boxes.push_back(std::move(b));
  }
  return with_vertical_margin(std::move(atom), box.margin.top, box.margin.bottom);
}

std::optional<Atom> Ctx::container_atom(const model::ContainerItem& item, const Region& region, std::uint32_t depth) {
  return container_layout(*this, item, region, depth, std::nullopt);
}

}  // namespace vornask::layout
