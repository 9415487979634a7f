// The oval a text item's `mark` draws around the glyphs of all its lines.
#include <algorithm>
#include <cmath>
#include <limits>

#include "diagnostics/echo.hpp"
#include "layout/box/shapes.hpp"
#include "layout/engine/anchor_index.hpp"
#include "layout/text/typeset.hpp"

namespace vornask::layout::typeset {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

constexpr double max_mark_padding = 1'000'000;
// A negative padding can shrink the oval below nothing; this keeps both sides positive.
constexpr double min_mark_side = 0.5;
constexpr double default_outline = 1;

// The clearance around the band: % em and rem all of the text's size.
double mark_padding(const std::optional<geometry::Length>& padding, double size) {
  // Used for a missing padding and also for one that is not finite or too large. At size 12 it is
  // 4.8, while a padding of 50% gives 6. Negative values within the limit are accepted and draw
  // the oval inside the band.
  const double fallback = 0.4 * size;
  if (!padding) return fallback;
  double v = padding->value;
  switch (padding->form) {
    case geometry::Length::Form::Pt: break;
    case geometry::Length::Form::Physical: v *= geometry::points_per_unit(padding->unit); break;
    case geometry::Length::Form::Percent: v = v / 100 * size; break;
    case geometry::Length::Form::Em:
    case geometry::Length::Form::Rem: v *= size; break;
  }
  return std::isfinite(v) && std::abs(v) <= max_mark_padding ? v : fallback;
}

// Whether any layer of the mark's style sets a border width.
bool sets_border_width(const Ctx& ctx, const model::TextMark& mark) {
  // The resolved style holds plain numbers, which cannot tell an unset width from an explicit 0.
  // The layers are therefore searched here: the mark's own style first, then its first 16 named
  // styles. Names absent from the registry are passed over.
  if (mark.style.border_width) return true;
  const auto& registry = ctx.input.template_.styles;
  const std::size_t n = std::min<std::size_t>(mark.style_names.size(), 16);
  return std::any_of(mark.style_names.begin(), mark.style_names.begin() + static_cast<std::ptrdiff_t>(n),
                     [&](const std::string& name) {
                       const auto it = registry.find(name);
                       return it != registry.end() && it->second.border_width.has_value();
                     });
}

// A mark without a binding is drawn unconditionally. With one, only a match draws it; a value of
// the wrong type is reported and then counts as no match.
bool mark_drawn(Ctx& ctx, const model::TextMark& mark) {
  if (!mark.data) return true;
  const model::MarkBinding& b = *mark.data;
  const auto outcome =
      ctx.eval_presence(b.key, b.equals ? &*b.equals : nullptr, b.scope == model::BindingScope::document);
  if (outcome == PredicateOutcome::type_mismatch) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::mark_equals_type_mismatch).arg("key", b.key));
  } else if (outcome == PredicateOutcome::not_a_boolean) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::mark_value_not_bool).arg("key", b.key));
  }
  return outcome == PredicateOutcome::match;
}

}  // namespace

// Both paths stay empty when the binding hides the mark or the entry has no lines. The style is
// resolved after these checks, so a mark that is not drawn raises no style diagnostics.
MarkPaths mark_paths(Ctx& ctx, const model::TextMark& mark, const PlacedBox& entry, double font_size) {
  MarkPaths out;
  if (!mark_drawn(ctx, mark)) return out;
  // No line, no glyphs to surround.
  if (!entry.text || std::visit([](const auto& m) { return m.empty(); }, *entry.text)) return out;
  const BoxRect band = glyph_band(entry);

  const ComputedStyle s = ctx.resolve_style(mark.style_names, mark.style);
  const auto& widths = s.border_width;
  // One ellipse has one outline, so differing sides are reported and the first side's width and
  // colour are used.
  if (std::any_of(widths.begin(), widths.end(), [&](double w) { return w != widths[0]; })) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::shape_border_sides_ignored).arg("item", "text mark"));
  }
  if (s.border_radius) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::border_radius_ignored).arg("context", "text marks"));
  }
  // An explicit width of 0 removes the outline, while leaving the width out altogether gives the
  // default one.
  double stroke = sets_border_width(ctx, mark) ? widths[0] : default_outline;
  if (!std::isfinite(stroke) || stroke < 0 || stroke > 1000) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_border_width).arg("value", stroke).arg("max", 1000));
    stroke = 0;
  }
  float opacity = 1;
  // NaN fails these comparisons as well, so it is reported like a value out of range and the mark
  // stays opaque.
  if (std::isfinite(s.opacity) && s.opacity >= 0 && s.opacity <= 1) {
    opacity = static_cast<float>(s.opacity);
  } else {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_opacity).arg("value", s.opacity));
  }
  std::optional<Color> fill;
  if (s.background_color) {
    fill = parse_color(*s.background_color);
    // An unreadable colour costs the mark its fill but not its outline.
    if (!fill) {
      ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_color)
                               .arg("value", diagnostics::sanitize_marked(*s.background_color, 32))
                               .arg("fallback", "drawing no background"));
    }
  }

  const double pad = mark_padding(mark.padding, font_size);
  const double w = std::max(min_mark_side, band.w + 2 * pad);
  const double h = std::max(min_mark_side, band.h + 2 * pad);
  // Centred on the band even when a side was raised to the minimum. A band 40 wide with padding
  // 4.8 gives w = 49.6 and moves x left by 4.8; a band 4 wide with padding -3 gives w = 0.5 and
  // moves x right by 1.75.
  const BoxRect oval{band.x + (band.w - w) / 2, band.y + (band.h - h) / 2, w, h};
  const auto cmds = ellipse_cmds(oval);
  if (fill) out.fill = layout_tree::PathShape{.cmds = cmds, .fill = fill, .opacity = opacity};
  // Fill and outline are separate shapes over the same path, and a width of 0 leaves the outline
  // out.
  if (stroke > 0) {
    out.outline = layout_tree::PathShape{
        .cmds = cmds, .stroke = ctx.color_or_black(s.border_color[0]), .stroke_width = stroke, .opacity = opacity};
  }
  return out;
}

}  // namespace vornask::layout::typeset
