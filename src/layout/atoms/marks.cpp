// The marks of a form: a check box (a frame, and a tick when its data says
// so) and an oval, in its own box or around another item. Whether the tick
// or the oval is drawn never moves anything.
#include <algorithm>
#include <cmath>

#include "layout/box/atom_parts.hpp"
#include "layout/box/shapes.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using layout_tree::PathShape;

constexpr double default_mark_outline = 1;
// Of the font size, when no face gives a cap height.
constexpr double fallback_cap_height = 0.72;

// How a mark is painted: one uniform outline (1 pt unless its own style
// layers set a width), its background as fill, its opacity.
struct MarkPaint {
  // Unset when no outline is painted; `width` is then 0, and the callers' insets vanish with it.
  std::optional<Color> stroke{};
  double width = 0;
  std::optional<layout_tree::Dash> dash{};
  std::optional<Color> fill{};
  float opacity = 1;
  // Keeps its black default when there is no outline, so a tick still has a colour to be drawn in.
  Color ink{0, 0, 0};  // the outline's colour, for a tick too
};

// Works out the paint by making the style's four sides alike and handing the copy to
// `decoration_paint`. The 1 by 1 box passed there is only a filler: widths, colours, patterns,
// background and opacity are read back, no position or size.
MarkPaint mark_paint(Ctx& ctx, const ComputedStyle& s, std::span<const std::string> names,
                     const style::Style& inline_style, std::string_view item, std::string_view context) {
  bool width_set = false, per_side = false, radius = false;
  // The resolved style holds a width whether or not the item wrote one, so the item's own layers
  // are searched. That keeps an authored width of 0, which removes the outline, apart from no
  // width at all, which gives the default.
  for (const style::Style* layer : own_layers(ctx, names, inline_style)) {
    if (layer->border_width) {
      width_set = true;
      // One per-side layer is enough for the warning, even if a later layer sets a uniform width.
      per_side = per_side || layer->border_width->form == style::SideForm::PerSide;
    }
    radius = radius || layer->border_radius.has_value();
  }
  if (per_side) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::shape_border_sides_ignored).arg("item", item));
  }
  if (radius) ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::border_radius_ignored).arg("context", context));
  ComputedStyle m = s;
  // Side 0 speaks for all four sides, in width, colour and pattern alike.
  m.border_width.fill(width_set ? s.border_width[0] : default_mark_outline);
  m.border_color.fill(s.border_color[0]);
  m.border_style.fill(s.border_style[0]);
  m.border_radius.reset();
  MarkPaint out;
  const auto paint = ctx.decoration_paint(m, 0, 1, 1);
  // With nothing to decorate, the opacity has not come back from `decoration_paint`, so it is
  // checked here. A tick may still be drawn with it.
  if (!paint) {
    out.opacity = checked_opacity(ctx.diagnostics, s.opacity);
    return out;
  }
  out.opacity = paint->opacity;
  out.fill = paint->background;
  if (paint->border_widths[0] > 0) {
    out.width = paint->border_widths[0];
    out.stroke = paint->border_colors[0];
    out.ink = *out.stroke;
    out.dash = dash_of(paint->border_styles[0], out.width);
  }
  return out;
}

// Whether a mark's predicate holds; a value of the wrong kind is reported
// and counts as not holding.
bool holds(Ctx& ctx, const model::MarkBinding& data) {
  const auto outcome =
      ctx.eval_presence(data.key, data.equals ? &*data.equals : nullptr, data.scope == model::BindingScope::document);
  switch (outcome) {
    case PredicateOutcome::match: return true;
    case PredicateOutcome::no_match: return false;
    case PredicateOutcome::type_mismatch:
      ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::mark_equals_type_mismatch).arg("key", data.key));
      return false;
    case PredicateOutcome::not_a_boolean:
      ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::mark_value_not_bool).arg("key", data.key));
      return false;
  }
  return false;
}

// The cap height of the style's face at its size.
double cap_side(const Ctx& ctx, const ComputedStyle& s) {
  // Takes the matched face, then the default face if there was no match. A cap height that is
  // zero, negative or not finite counts as missing, and the fallback then gives 7.2 for a size of
  // 10.
  const auto& fonts = ctx.input.fonts;
  const vornask::text::FontFace* face = nullptr;
  if (const auto m = fonts.match(s.font_family.value_or(""), s.font_weight.value_or(style::FontWeight::normal),
                                 s.font_style.value_or(style::FontStyle::normal))) {
    face = m->face;
  }
  if (face == nullptr) face = fonts.default_face();
  const double size = s.font_size;
  if (face != nullptr) {
    const double cap = face->metrics().cap_height * face->scale(size);
    if (std::isfinite(cap) && cap > 0) return cap;
  }
  return fallback_cap_height * size;
}

// NaN and infinity fail as well as zero and negative lengths, so no such side reaches the drawing
// commands.
bool usable_side(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

// Builds the paint before the box, because the outline's width is also the box's inset on all four
// sides. Returns nothing, after `mark_missing_size`, when a side ends up unusable.
std::optional<Atom> Ctx::checkbox_atom(const model::CheckboxItem& item, const Region& region) {
  const ComputedStyle s = resolve_style(item.style_names, *item.style);
  const MarkPaint paint = mark_paint(*this, s, item.style_names, *item.style, "checkbox", "a checkbox");
  const double inset = paint.width;
  const ResolvedBox box = ResolvedBox::resolve(item.box.get(), region, diagnostics, {inset, inset, inset, inset});
  // The face is consulted only when at least one side is open; the 0 is never used when both are
  // set.
  const double side = (!box.w || !box.h) ? cap_side(*this, s) : 0;
  // An open width takes the cap height within the box's bounds, not the region's width. The
  // minimum is applied last, so it wins over a smaller maximum, as it does in `clamp_height`.
  const double w = box.w ? box.w_or_fill(region, 0) : std::max(std::min(side, box.max_w), box.min_w);
  const double h = clamp_height(box, box.h.value_or(side));
  if (!usable_side(w) || !usable_side(h)) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::mark_missing_size));
    return std::nullopt;
  }
  std::vector<LayoutItem> items;
  if (paint.stroke || paint.fill) {
    // A stroke runs half to each side of its path, so the path is pulled in by half the outline.
    // For a 10 by 10 box with an outline of 1, the path starts at 0.5 and is 9 wide, and the ink
    // covers exactly 0 to 10. The clamp keeps an outline thicker than the box from giving a
    // negative size.
    items.emplace_back(layout_tree::RectShape{.x = box.x + inset / 2,
                                              .y = inset / 2,
                                              .w = std::max(0.0, w - inset),
                                              .h = std::max(0.0, h - inset),
                                              .stroke = paint.stroke,
                                              .stroke_width = paint.width,
                                              .fill = paint.fill,
                                              .opacity = paint.opacity,
                                              .dash = paint.dash});
  }
  // `data` decides alone when it is set.
  const bool ticked = item.data ? holds(*this, *item.data) : item.checked.value_or(false);
  // Tested apart from the frame, so a box with neither outline nor fill still shows its tick. It
  // is added after the frame and therefore painted over the fill.
  if (ticked) {
    const double x = box.x;
    PathShape tick{.stroke = paint.ink, .stroke_width = std::max(paint.width, 0.1 * std::min(w, h)),
                   .opacity = paint.opacity};
    // Three points in fractions of the box, with y growing downwards. In a 10 by 10 box at x = 0
    // they are (2, 5.2), (4.2, 7.4) and (8, 2.6): down to the low corner, then up to the right.
    tick.cmds = {image::MoveTo{x + 0.2 * w, 0.52 * h}, image::LineTo{x + 0.42 * w, 0.74 * h},
                 image::LineTo{x + 0.8 * w, 0.26 * h}};
    items.emplace_back(std::move(tick));
  }
  // Reached with the same `w` and `h` whether ticked or not, and also when `items` is empty.
  return boxed_atom(*this, item.id, box, w, h, std::move(items));
}

// An oval with an anchor is queued through `defer` with its paint settled; one without is drawn at
// once in its own box. Its predicate is evaluated before that choice, so a value of the wrong kind
// is reported in both cases.
std::optional<Atom> Ctx::ellipse_atom(const model::EllipseItem& item, const Region& region) {
  const ComputedStyle s = resolve_style(item.style_names, *item.style);
  const MarkPaint paint = mark_paint(*this, s, item.style_names, *item.style, "ellipse", "an ellipse");
  // Without `data` there is no condition and the oval is drawn.
  const bool drawn = !item.data || holds(*this, *item.data);
  const double inset = paint.width;
  const ResolvedBox box = ResolvedBox::resolve(item.box.get(), region, diagnostics, {inset, inset, inset, inset});
  // The sides go along as they are, possibly unset, so this return has to come before the checks
  // for a missing size. An oval that is not to be drawn is deferred too, with `drawn` carrying the
  // answer.
  if (item.anchor) {
    return defer(PendingEllipse{.w = box.w,
                                .h = box.h,
                                .target = *item.anchor,
                                .stroke = paint.stroke,
                                .fill = paint.fill,
                                .stroke_width = paint.width,
                                .opacity = paint.opacity,
                                .drawn = drawn},
                 item.id);
  }
  // Unlike a check box, an oval has no cap height to fall back on: both sides must be given.
  if (!box.w || !box.h) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::mark_missing_size));
    return std::nullopt;
  }
  const double w = box.w_or_fill(region, 0), h = clamp_height(box, *box.h);
  if (!usable_side(w) || !usable_side(h)) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::mark_missing_size));
    return std::nullopt;
  }
  std::vector<LayoutItem> items;
  if (drawn && (paint.stroke || paint.fill)) {
    // Pulled in by half the outline, as the check box's frame is, so the stroke stays inside the
    // border box.
    items.emplace_back(PathShape{.cmds = ellipse_cmds({box.x + inset / 2, inset / 2, std::max(0.0, w - inset),
                                                       std::max(0.0, h - inset)}),
                                 .stroke = paint.stroke,
                                 .stroke_width = paint.width,
                                 .fill = paint.fill,
                                 .opacity = paint.opacity});
  }
  return boxed_atom(*this, item.id, box, w, h, std::move(items));
}

}  // namespace vornask::layout
