// A paragraph fitted to its box: vertical alignment, the overflow rules of
// a definite height, decoration, ruby and metrics; the block operations the
// rest of layout calls.
#include <algorithm>
#include <cmath>
#include <utility>

#include "layout/text/typeset.hpp"
#include "platform/utf8/utf8.hpp"
#include "text/shape.hpp"

namespace vornask::layout::typeset {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// Absorbs rounding in sums of line heights, so lines that exactly fill a box do not count as
// overflowing.
constexpr double fit_tolerance = 0.01;
constexpr double shrink_floor = 4;
constexpr int shrink_steps = 16;

// Each character no face of its run's chain covers, once, in text order.
void report_missing_glyphs(Ctx& ctx, const Para& p) {
  std::vector<char32_t> missing;
  for (const RunStyle& r : runs_of(p)) {
    // A run without any face is skipped; otherwise all of its characters would be listed as
    // missing.
    if (r.chain.faces.empty()) continue;
    for (const char32_t c : vornask::text::missing_chars(r.chain.chain(), r.text)) {
      if (std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
    }
  }
  if (missing.empty()) return;
  std::string chars;
  for (const char32_t c : missing) platform::utf8::append(chars, c);
  // The diagnostic names the block's primary font, even when the character belongs to a run with
  // another chain.
  const std::string font = p.block.chain.ids.empty() ? std::string() : p.block.chain.ids.front();
  ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::missing_glyph).arg("font", font).arg("chars", chars));
}

double content_of(const Setting& s) { return static_cast<double>(s.block.lines.size()) * s.pitch; }

void raise_text_overflow(Ctx& ctx, double content, double avail) {
  ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::text_overflow)
                           .arg("content", for_message(content))
                           .arg("avail", for_message(avail)));
}

// The largest size between the floor and the block's own whose lines fit,
// by a fixed number of halvings (so every layout of the block agrees).
Setting shrunk(Ctx& ctx, const Para& p, double x0, double width, double avail, Setting full) {
  // `full` is the setting at full size, already known to overflow. It is returned as it is when
  // the size is at or below the floor, or is NaN, which the negated test catches too.
  const double size = p.block.size;
  const auto fits = [&](const Setting& s) { return content_of(s) <= avail + fit_tolerance; };
  if (!(size > shrink_floor)) {
    raise_text_overflow(ctx, content_of(full), avail);
    return full;
  }
  // Scales are fractions of the block's size: size 12 searches between 4 / 12 and 1. If even the
  // floor overflows, that smallest setting is returned and the overflow is reported.
  double lo = shrink_floor / size, hi = 1;
  Setting best = set_lines(p, lo, x0, width);
  if (!fits(best)) {
    raise_text_overflow(ctx, content_of(best), avail);
    return best;
  }
  // `best` holds the setting at `lo`, which fits, and `hi` is a scale that does not. The lines are
  // broken again for each try, since line count and pitch both change with the scale. From size
  // 12, 16 halvings leave a gap of about 0.00001 between the two.
  for (int i = 0; i < shrink_steps; ++i) {
    const double mid = (lo + hi) / 2;
    Setting t = set_lines(p, mid, x0, width);
    if (fits(t)) {
      best = std::move(t);
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return best;
}

// Border widths run top, right, bottom, left. The y is relative to the block's top while the x
// includes the frame's, and borders thicker than the box give an empty clip instead of a negative
// one.
layout_tree::ClipShape clip_box(const Para& p, const Frame& f, double height) {
  const auto& b = p.borders;
  return {.x = f.x + b[3],
          .y = b[0],
          .w = std::max(0.0, f.width - b[3] - b[1]),
          .h = std::max(0.0, height - b[0] - b[2]),
          .radius = {},
          .items = {}};
}

// Clips the block to the box inside its borders, leaving out the lines
// (columns) wholly outside it and their readings.
void clip_laid(Laid& out, layout_tree::ClipShape clip, bool vertical, double pitch) {
  const auto outside = [&](const layout_tree::TextLine& l) {
    return vertical ? l.x + pitch <= clip.x : l.y >= clip.y + clip.h;
  };
  // Stops at the first line outside, which relies on lines running downwards and columns running
  // leftwards. A line that is partly inside is kept and cut by the clip.
  auto& lines = out.block.lines;
  std::size_t kept = 0;
  while (kept < lines.size() && !outside(lines[kept])) ++kept;
  lines.resize(kept);
  if (out.metrics) {
    std::visit([&](auto& m) { m.resize(std::min(m.size(), kept)); }, *out.metrics);
  }
  std::vector<TextBlock> ruby;
  std::vector<std::size_t> ruby_lines;
  // Readings and their line numbers are parallel lists and must be filtered together.
  for (std::size_t i = 0; i < out.ruby.size(); ++i) {
    if (out.ruby_lines[i] >= kept) continue;
    ruby.push_back(std::move(out.ruby[i]));
    ruby_lines.push_back(out.ruby_lines[i]);
  }
  // The clip receives copies. `out.block` has to stay intact because block_out still reads its
  // style afterwards.
  clip.items.emplace_back(out.block);
  for (const TextBlock& r : ruby) clip.items.emplace_back(r);
  out.ruby = std::move(ruby);
  out.ruby_lines = std::move(ruby_lines);
  out.clip = std::move(clip);
}

void lay_horizontal(Ctx& ctx, const Para& p, const Frame& f, Laid& out) {
  const Edges& pad = f.padding;
  const double width = std::max(0.0, f.width - pad.left - pad.right);
  const double x0 = f.x + pad.left;
  Setting s = set_lines(p, 1, x0, width);
  std::optional<double> avail;
  // Without a definite height there is nothing to overflow, so the overflow mode has no effect and
  // no slack is shared out.
  if (f.height) avail = std::max(0.0, *f.height - pad.top - pad.bottom);
  if (avail && content_of(s) > *avail + fit_tolerance) {
    style::TextOverflow mode = p.overflow;
    // Shrinking and the ellipsis work on the block's single style, so rich text is reported and
    // then treated as visible, which raises the overflow diagnostic too.
    if (p.rich && (mode == style::TextOverflow::shrink || mode == style::TextOverflow::ellipsis)) {
      ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::span_overflow_unsupported));
      mode = style::TextOverflow::visible;
    }
    switch (mode) {
      case style::TextOverflow::visible: raise_text_overflow(ctx, content_of(s), *avail); break;
      case style::TextOverflow::shrink: s = shrunk(ctx, p, x0, width, *avail, std::move(s)); break;
      case style::TextOverflow::ellipsis: {
        // The number of whole lines that fit, at least one: 40 available at pitch 14.4 gives 2.
        // The upper bound keeps the conversion to an integer in range.
        const double fit = std::floor((*avail + fit_tolerance) / s.pitch);
        ellipsize(p, s, fit >= 1 ? static_cast<std::size_t>(std::min(fit, 1e9)) : 1, x0, width);
        break;
      }
      case style::TextOverflow::clip: break;
    }
  }
  // Measured again, because shrinking or the ellipsis may have changed the lines.
  const double content = content_of(s);
  const double slack = avail ? std::max(0.0, *avail - content) : 0;
  out.above = p.valign == style::VerticalAlign::middle   ? slack / 2
              : p.valign == style::VerticalAlign::bottom ? slack
                                                         : 0;
  out.below = slack - out.above;
  const double top = pad.top + out.above;
  // Ruby placement and line_metrics both read `line.y`, so the shift comes before them. The block
  // is moved out only after both have run, and clipping comes last because it works on the
  // finished `out`.
  for (auto& line : s.block.lines) line.y += top;
  out.height = f.height ? *f.height : pad.top + content + pad.bottom;
  place_ruby(ctx, p, s, out);
  out.metrics = line_metrics(s);
  out.block = std::move(s.block);
  if (avail && p.overflow == style::TextOverflow::clip) clip_laid(out, clip_box(p, f, out.height), false, 0);
}

void lay_vertical(Ctx& ctx, const Para& p, const Frame& f, Laid& out) {
  const Edges& pad = f.padding;
  const double width = std::max(0.0, f.width - pad.left - pad.right);
  // An infinite length cannot be the block's height, so it is treated as indefinite.
  const bool definite = f.definite && std::isfinite(f.length);
  const double length = std::max(0.0, f.length - pad.top - pad.bottom);
  // Reported but not applied: the columns are set at full size and left to overflow.
  if (p.overflow == style::TextOverflow::shrink || p.overflow == style::TextOverflow::ellipsis) {
    const char* feature = p.overflow == style::TextOverflow::shrink ? "textOverflow: shrink" : "textOverflow: ellipsis";
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::vertical_text_unsupported).arg("feature", feature));
  }
  Setting s = set_columns(p, f.x + f.width - pad.right, pad.top, length, definite);
  const std::size_t columns = s.block.lines.size();
  const double needed = static_cast<double>(columns) * s.pitch;
  // Columns too wide for the frame are not reported while the context is in flow.
  if (needed > width + fit_tolerance && !ctx.in_flow) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::vertical_text_overflow)
                             .arg("columns", columns)
                             .arg("needed", for_message(needed))
                             .arg("avail", for_message(width)));
  }
  // An indefinite block is as tall as its longest column plus padding.
  out.height = definite ? f.length : pad.top + s.longest + pad.bottom;
  place_ruby(ctx, p, s, out);
  out.metrics = column_metrics(s);
  const double pitch = s.pitch;
  out.block = std::move(s.block);
  // The pitch is needed here because a column's x is its left edge, and a column is outside once
  // its right edge is.
  if (p.overflow == style::TextOverflow::clip) clip_laid(out, clip_box(p, f, out.height), true, pitch);
}

}  // namespace

// The decoration is computed last, as it needs the final height. `ctx.block_chrome` is left behind
// for the caller and replaced by the next paragraph laid out with the same context.
Laid lay_paragraph(Ctx& ctx, const Para& para, const Frame& frame) {
  Laid out;
  report_missing_glyphs(ctx, para);
  if (para.vertical) {
    lay_vertical(ctx, para, frame, out);
  } else {
    lay_horizontal(ctx, para, frame, out);
  }
  if (para.style != nullptr) out.decoration = ctx.decoration_paint(*para.style, frame.x, frame.width, out.height);
  ctx.block_chrome = BlockChrome{out.decoration, out.above, out.below};
  return out;
}

// Positions are relative to the block's own top, so y starts at 0. The link flag is read before
// `laid` is moved into emit_laid.
BlockOut block_out(const Ctx& ctx, Laid laid, const Frame& frame) {
  const Edges& pad = frame.padding;
  BlockOut out;
  out.height = laid.height;
  PlacedBox entry{.path = ctx.item_path(),
                  .id = std::nullopt,
                  .border = {frame.x, 0, frame.width, laid.height},
                  .content = {frame.x + pad.left, pad.top, std::max(0.0, frame.width - pad.left - pad.right),
                              std::max(0.0, laid.height - pad.top - pad.bottom)},
                  .text = std::move(laid.metrics)};
  entry.linked = laid.block.style->link.has_value();
  out.boxes.push_back(std::move(entry));
  emit_laid(std::move(laid), out.items);
  return out;
}

// The decoration goes first so that it lies under the text. A clip already contains the block and
// its readings, so emitting them as well would draw them twice.
void emit_laid(Laid laid, std::vector<LayoutItem>& out) {
  if (laid.decoration) laid.decoration->emit(out, 0, laid.height);
  if (laid.clip) {
    out.emplace_back(std::move(*laid.clip));
    return;
  }
  out.emplace_back(std::move(laid.block));
  for (TextBlock& r : laid.ruby) out.emplace_back(std::move(r));
}

}  // namespace vornask::layout::typeset

namespace vornask::layout {

// Sets horizontal lines whatever the style's writing mode says. A missing height lets the block
// grow with its content.
BlockOut Ctx::text_block(std::string_view text, const ComputedStyle& s, double x, double width,
                         std::optional<double> height, const Edges& padding, std::optional<std::string> link) {
  typeset::Para para = typeset::para_of(*this, s, std::string(text));
  para.vertical = false;
  para.block.link = std::move(link);
  const typeset::Frame frame{.x = x, .width = width, .height = height, .padding = padding};
  return typeset::block_out(*this, typeset::lay_paragraph(*this, para, frame), frame);
}

// With `measured`, its chain is moved out and its lines are borrowed, so those lines must stay
// alive until the paragraph is laid. They must have been broken for the same text and inner width,
// as they are not checked here. No box entry is made; the items go straight to `out`.
void Ctx::cell_text(std::string text, const ComputedStyle& s, double x, double width, double height,
                    const Edges& padding, MeasuredText* measured, std::vector<LayoutItem>& out) {
  typeset::Para para = typeset::para_of(*this, s, std::move(text), measured != nullptr ? &measured->chain : nullptr);
  para.vertical = false;
  if (measured != nullptr) para.measured = &measured->lines;
  const typeset::Frame frame{.x = x, .width = width, .height = height, .padding = padding};
  typeset::emit_laid(typeset::lay_paragraph(*this, para, frame), out);
}

// The column length is definite, so it becomes the block's height even when the columns are
// shorter.
BlockOut Ctx::vertical_text_block(std::string_view text, const ComputedStyle& s, double x, double width,
                                  double column_length, const Edges& padding) {
  typeset::Para para = typeset::para_of(*this, s, std::string(text));
  para.vertical = true;
  const typeset::Frame frame{.x = x, .width = width, .padding = padding, .length = column_length, .definite = true};
  return typeset::block_out(*this, typeset::lay_paragraph(*this, para, frame), frame);
}

}  // namespace vornask::layout
