/*
 * Turns a resolved box into the pieces an item's atom is made of. `framed` sizes the box, paints
 * its decoration and gives the rectangle left inside the insets; the builder adds its own
 * drawables, and `boxed_atom` then records the placed box and puts the vertical margins around it.
 * Until that last step everything is measured from the border box's top at y = 0, so margins must
 * not be added earlier. Bad opacities are reported and replaced, and sizes less their insets stop
 * at 0.
 */
#include "layout/box/atom_parts.hpp"

#include <algorithm>
#include <cmath>

#include "layout/engine/place.hpp"

namespace vornask::layout {

// An unknown height stays unknown instead of becoming 0, so the children can tell the two apart. A
// width of 100 with insets of 10 on each side leaves 80, starting 10 further right.
Region content_region(const ResolvedBox& box, double width, std::optional<double> height, double font_size,
                      const Region& outer) {
  const auto& in = box.insets;
  std::optional<double> inner_height;
  if (height) inner_height = std::max(0.0, *height - in.top - in.bottom);
  return Region{.height = inner_height,
                .x = box.x + in.left,
                .width = std::max(0.0, width - in.left - in.right),
                .font_size = std::isfinite(font_size) && font_size > 0 ? font_size : outer.font_size,
                .root_font_size = outer.root_font_size};
}

float checked_opacity(Diagnostics& out, double opacity) {
  // NaN fails the test and is reported like a value out of range.
  if (std::isfinite(opacity) && opacity >= 0 && opacity <= 1) return static_cast<float>(opacity);
  out.push(diagnostics::Diagnostic::new_(diagnostics::DiagnosticCode::invalid_opacity).arg("value", opacity));
  return 1;
}

std::vector<const style::Style*> own_layers(const Ctx& ctx, std::span<const std::string> names,
                                            const style::Style& inline_style) {
  // The cut is made before the lookup, so an unknown name among the first 16 uses up a place.
  constexpr std::size_t max_names = 16;
  std::vector<const style::Style*> out;
  const auto& registry = ctx.input.template_.styles;
  for (const std::string& name : names.first(std::min(names.size(), max_names))) {
    if (const auto it = registry.find(name); it != registry.end()) out.push_back(&it->second);
  }
  // Last, in keeping with its place after the named styles. The pointers are borrowed: the
  // registry and `inline_style` must outlive the result.
  out.push_back(&inline_style);
  return out;
}

Framed framed(Ctx& ctx, const ComputedStyle& s, const ResolvedBox& box, const Region& region) {
  Framed out;
  out.w = box.w_or_fill(region, 0);
  out.h = clamp_height(box, box.h.value_or(0));
  const auto& in = box.insets;
  out.content = {box.x + in.left, in.top, std::max(0.0, out.w - in.left - in.right),
                 std::max(0.0, out.h - in.top - in.bottom)};
  // The opacity is checked here only when there is no decoration; otherwise the one that came with
  // the paint is passed on.
  if (const auto paint = ctx.decoration_paint(s, box.x, out.w, out.h)) {
    paint->emit(out.items, 0, out.h);
    out.opacity = paint->opacity;
  } else {
    out.opacity = checked_opacity(ctx.diagnostics, s.opacity);
  }
  return out;
}

Atom boxed_atom(const Ctx& ctx, const std::optional<std::string>& id, const ResolvedBox& box, double width,
                double height, std::vector<LayoutItem> items) {
  Atom atom{.geometry = box, .items = std::move(items), .boxes = {}, .height = height};
  // Placed before the margins are added, so `with_vertical_margin` can treat the drawables and the
  // box together.
  atom.boxes.push_back(placed_box(ctx.item_path(), id, box, width, height));
  return with_vertical_margin(std::move(atom), box.margin.top, box.margin.bottom);
}

void fade(std::vector<LayoutItem>& items, float factor) {
  if (factor == 1) return;
  for (LayoutItem& item : items) {
    std::visit(
        [&](auto& shape) {
          using T = std::decay_t<decltype(shape)>;
          if constexpr (std::is_same_v<T, layout_tree::ClipShape>) {
            // A clip is faded through its contents, at whatever depth they lie.
            fade(shape.items, factor);
          } else if constexpr (std::is_same_v<T, layout_tree::TextBlock>) {
            shape.style.edit().opacity *= factor;
          } else {
            shape.opacity *= factor;
          }
        },
        item.v);
  }
}

}  // namespace vornask::layout
