// Paragraph styles: the checked values a block and its runs are set with.
#include <cmath>
#include <utility>

#include "layout/text/typeset.hpp"

namespace vornask::layout::typeset {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

constexpr double max_letter_spacing = 1000;

// An absent value and an explicit `none` come out the same. `count` matters for digits only, so
// `all` carries 0.
std::optional<style::TextCombine> combine_of(const std::optional<style::TextCombineUpright>& c) {
  if (!c) return std::nullopt;
  switch (c->kind) {
    case style::TextCombineUpright::Kind::none: return std::nullopt;
    case style::TextCombineUpright::Kind::digits: return style::TextCombine{style::TextCombine::Kind::digits, c->count};
    case style::TextCombineUpright::Kind::all: return style::TextCombine{style::TextCombine::Kind::all, 0};
  }
  return std::nullopt;
}

}  // namespace

// Rounds to two decimals for diagnostics, so 12.3456 is shown as 12.35. Layout itself keeps the
// exact values.
double for_message(double v) { return std::round(v * 100) / 100; }

// Ascent, descent and cap height at the given size. Without a face, fixed shares of the em are
// used: size 10 gives 8.8, 1.2 and 7.
EmBox em_box(const vornask::text::FontFace* face, double size) {
  if (face == nullptr) return {0.88 * size, 0.12 * size, 0.7 * size};
  const auto& m = face->metrics();
  const double s = face->scale(size);
  return {m.em_ascent * s, m.em_descent * s, m.cap_height * s};
}

// A non-null `resolved` is moved from, so the caller's chain is used up by this call. The run's
// text and link are left for the caller to set.
RunStyle run_style(Ctx& ctx, const ComputedStyle& s, ResolvedChain* resolved) {
  RunStyle r;
  r.chain = resolved != nullptr ? std::move(*resolved) : ctx.resolved_chain(s);
  r.size = ctx.sane_font_size(s.font_size);
  r.letter_spacing = s.letter_spacing;
  // The finite test is needed on its own, since NaN would pass the comparison with the limit.
  if (!std::isfinite(r.letter_spacing) || std::abs(r.letter_spacing) > max_letter_spacing) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_letter_spacing)
                             .arg("value", r.letter_spacing)
                             .arg("max", max_letter_spacing));
    r.letter_spacing = 0;
  }
  r.color = ctx.color_or_black(s.color);
  r.decoration = s.text_decoration.value_or(style::TextDecoration{});
  r.combine = combine_of(s.text_combine_upright);
  return r;
}

Para para_of(Ctx& ctx, const ComputedStyle& s, std::string text, ResolvedChain* resolved) {
  Para p;
  p.block = run_style(ctx, s, resolved);
  p.block.text = std::move(text);
  p.factor = ctx.sane_line_height(s.line_height);
  // An opacity out of range is reported and the paragraph keeps its initial value.
  if (std::isfinite(s.opacity) && s.opacity >= 0 && s.opacity <= 1) {
    p.opacity = static_cast<float>(s.opacity);
  } else {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_opacity).arg("value", s.opacity));
  }
  p.align = s.text_align.value_or(style::TextAlign::left);
  p.valign = s.vertical_align.value_or(style::VerticalAlign::top);
  p.hanging = s.hanging_punctuation.value_or(style::HangingPunctuation::none);
  p.mode = s.line_break.value_or(style::LineBreak::normal);
  p.trim = s.text_spacing_trim.value_or(style::TextSpacingTrim::space_all);
  p.overflow = s.text_overflow.value_or(style::TextOverflow::visible);
  // Taken from the style here, but the text block functions of Ctx overwrite it to force one
  // direction.
  p.vertical = s.writing_mode == style::WritingMode::vertical_rl;
  p.orientation = s.text_orientation.value_or(style::TextOrientation::mixed);
  p.borders = inset_borders(s.border_width);
  p.ruby_size = p.block.size / 2;
  // Both pointers are borrowed: the style and the context must outlive the paragraph, as
  // lay_paragraph reads the style again for the decoration.
  p.style = &s;
  p.styles = &ctx.text_styles;
  return p;
}

}  // namespace vornask::layout::typeset
