// Horizontal lines: breaking, alignment, runs, decorations and the
// ellipsis of a cut block.
#include <algorithm>
#include <cmath>
#include <memory>

#include "layout/text/typeset.hpp"
#include "platform/icu/break_iterator.hpp"
#include "text/shape.hpp"

namespace vornask::layout::typeset {
namespace {

using layout_tree::DecorationSpec;
using layout_tree::TextLine;
using layout_tree::TextRun;

// The first id is the primary font and the rest are its fallbacks, in order. The size check also
// covers an empty chain, where `begin() + 1` would step past the end.
std::vector<std::string> fallbacks_of(const ResolvedChain& c) {
  if (c.ids.size() <= 1) return {};
  return {c.ids.begin() + 1, c.ids.end()};
}

// The decoration lines of a run, as offsets from its line's top (the
// baseline `baseline` below it).
std::vector<DecorationSpec> line_decorations(const RunStyle& r, double size, double baseline) {
  std::vector<DecorationSpec> out;
  const auto* face = r.chain.primary();
  const auto em = face != nullptr ? face->metrics().units_per_em : 1000u;
  const double s = size / em;
  if (r.decoration.underline) {
    const double top = face != nullptr ? face->metrics().underline_offset * s : -0.1 * size;
    const double thick = face != nullptr ? face->metrics().underline_thickness * s : 0.05 * size;
    // The offset counts upwards from the baseline while y grows downwards, hence the subtraction.
    // Without a face, size 10 and baseline 11.3 give a top of 11.3 + 1 = 12.3 and a thickness of
    // 0.5.
    out.push_back({baseline - top, thick});
  }
  if (r.decoration.line_through) {
    const double top = face != nullptr ? face->metrics().strikeout_offset * s : 0.3 * size;
    const double thick = face != nullptr ? face->metrics().strikeout_thickness * s : 0.05 * size;
    out.push_back({baseline - top, thick});
  }
  return out;
}

// Left alignment gives 0, and so does a line wider than the box: it starts at the left edge and
// sticks out on the right instead of on both sides. Width 100 with 60 used gives 20 when centred
// and 40 when right-aligned.
double aligned_offset(style::TextAlign align, double width, double used) {
  double off = 0;
  if (align == style::TextAlign::center) off = (width - used) / 2;
  if (align == style::TextAlign::right) off = width - used;
  return off > 0 ? off : 0;
}

// The style record of a paragraph's own style.
layout_tree::TextStyle style_record(const Para& p, double size, double pitch) {
  layout_tree::TextStyle b;
  b.font_id = p.block.chain.ids.empty() ? std::string() : p.block.chain.ids.front();
  b.fallback_ids = fallbacks_of(p.block.chain);
  b.font_size = size;
  b.line_height = pitch;
  b.color = p.block.color;
  b.synthetic_bold = p.block.chain.synthetic_bold;
  b.synthetic_italic = p.block.chain.synthetic_italic;
  b.opacity = p.opacity;
  b.link = p.block.link;
  b.text_spacing_trim = p.trim;
  return b;
}

// With a style pool on the paragraph the record goes through `intern`; without one the block gets
// a shared record of its own. The lines stay empty for the caller to add.
TextBlock block_of(const Para& p, layout_tree::TextStyle style) {
  TextBlock b;
  b.style = p.styles != nullptr ? p.styles->intern(std::move(style)) : layout_tree::Shared(std::move(style));
  return b;
}

}  // namespace

// A plain paragraph is presented as a list of one run, its own block style, so callers need a
// single loop for both kinds. The span points into `p`, so it must not outlive `p` or a change to
// `p.spans`.
std::span<const RunStyle> runs_of(const Para& p) {
  return p.rich ? std::span<const RunStyle>(p.spans) : std::span(&p.block, 1);
}

// Byte offsets of the runs in the joined text, closed by the total length, so run i covers
// `starts[i]` up to `starts[i + 1]`. Texts of 2 and 3 bytes give 0, 2, 5. Old contents of `starts`
// are dropped.
void span_starts(const Para& p, std::vector<std::uint32_t>& starts) {
  const std::span<const RunStyle> runs = runs_of(p);
  starts.clear();
  starts.reserve(runs.size() + 1);
  std::uint32_t joined = 0;
  for (const RunStyle& r : runs) {
    starts.push_back(joined);
    joined += static_cast<std::uint32_t>(r.text.size());
  }
  starts.push_back(joined);
}

// Font size and letter spacing are scaled but `length` is not, so a smaller scale gets more text
// onto a line; shrinking to fit depends on this. `starts` is an output, in the same run order as
// the wrap spans.
std::vector<vornask::text::WrappedLine> break_para(const Para& p, double scale, double length,
                                                   std::vector<std::uint32_t>& starts) {
  const std::span<const RunStyle> runs = runs_of(p);
  std::vector<vornask::text::WrapSpan> spans;
  spans.reserve(runs.size());
  span_starts(p, starts);
  for (const RunStyle& r : runs) {
    spans.push_back({r.text, r.chain.chain(), r.size * scale, r.letter_spacing * scale,
                     p.vertical ? r.combine : std::nullopt});
  }
  const vornask::text::WrapOptions options{p.mode, p.trim, p.vertical, p.orientation};
  return vornask::text::wrap_spans_hung(spans, length, p.hanging, options);
}

// A reading takes the paragraph's font and colour at its own size. The line height equals the
// size, so there is no leading around it, and the base's letter spacing and link are not carried
// over.
TextBlock ruby_block_record(const Para& p, double size) {
  layout_tree::TextStyle b = style_record(p, size, size);
  b.letter_spacing = 0;
  b.link.reset();
  if (p.vertical) {
    b.vertical = p.orientation;
  } else {
    // With no leading, the baseline lies one ascent below the top of the line.
    b.baseline = em_box(p.block.chain.primary(), size).ascent;
  }
  return block_of(p, std::move(b));
}

std::vector<DecorationSpec> column_decorations(const RunStyle& r, double size, double pitch) {
  std::vector<DecorationSpec> out;
  const auto* face = r.chain.primary();
  const double s = face != nullptr ? face->scale(size) : size / 1000;
  const double ul = face != nullptr ? face->metrics().underline_thickness * s : 0.05 * size;
  const double st = face != nullptr ? face->metrics().strikeout_thickness * s : 0.05 * size;
  // Underlines run down the right of the em box, strokes through its centre.
  if (r.decoration.underline) out.push_back({pitch / 2 + size / 2, ul});
  // Taking off half the thickness centres the stroke: pitch 20, size 10 and no face give 10 - 0.25
  // = 9.75 for a stroke 0.5 thick.
  if (r.decoration.line_through) out.push_back({pitch / 2 - st / 2, st});
  return out;
}

TextBlock columns_record(const Para& p, double size, double pitch) {
  layout_tree::TextStyle b = style_record(p, size, pitch);
  b.letter_spacing = p.block.letter_spacing;
  b.decorations = column_decorations(p.block, size, pitch);
  b.vertical = p.orientation;
  b.text_combine = p.block.combine;
  return block_of(p, std::move(b));
}

// The position and decorations are left unset, since they depend on where the piece lands;
// set_lines adds them in its fill_line callback.
TextRun run_record(const RunStyle& r, std::uint32_t span, double scale) {
  TextRun run;
  run.span = span;
  run.font_id = r.chain.ids.empty() ? std::string() : r.chain.ids.front();
  run.fallback_ids = fallbacks_of(r.chain);
  run.font_size = r.size * scale;
  run.letter_spacing = r.letter_spacing * scale;
  run.color = r.color;
  run.synthetic_bold = r.chain.synthetic_bold;
  run.synthetic_italic = r.chain.synthetic_italic;
  run.link = r.link;
  return run;
}

// Lines are placed from y = 0; lay_horizontal moves them down afterwards by the padding and the
// alignment slack. `s.drawn` runs parallel to the block's lines and records which bytes of the
// joined text a line shows, which ruby placement needs.
Setting set_lines(const Para& p, double scale, double x0, double width) {
  Setting s;
  s.scale = scale;
  s.size = p.block.size * scale;
  s.pitch = s.size * p.factor;
  s.em = em_box(p.block.chain.primary(), s.size);
  // Half of the extra line height goes above the em box. Size 10, factor 1.5 and ascent 8.8 give
  // (15 - 10) / 2 + 8.8 = 11.3.
  s.baseline = (s.pitch - s.size) / 2 + s.em.ascent;
  layout_tree::TextStyle style = style_record(p, s.size, s.pitch);
  style.letter_spacing = p.block.letter_spacing * scale;
  style.decorations = line_decorations(p.block, s.size, s.baseline);
  style.baseline = s.baseline;
  s.block = block_of(p, std::move(style));

  const std::span<const RunStyle> runs = runs_of(p);
  std::vector<vornask::text::WrappedLine> broken;
  // Lines measured beforehand are reused at full size only, because another scale breaks the text
  // elsewhere. The run offsets are still needed, so they are computed here without breaking again.
  if (p.measured != nullptr && scale == 1) {
    span_starts(p, s.starts);
  } else {
    broken = break_para(p, scale, width, s.starts);
  }
  const auto& wrapped = p.measured != nullptr && scale == 1 ? *p.measured : broken;

  // Run decorations depend on the span only.
  std::vector<std::vector<DecorationSpec>> run_decos;
  if (p.rich) {
    // Indexed by span in the callback below and filled for rich paragraphs only, so that callback
    // must not run for a plain one.
    for (const RunStyle& r : runs) run_decos.push_back(line_decorations(r, r.size * scale, s.baseline));
  }
  s.block.lines.reserve(wrapped.size());
  s.drawn.reserve(wrapped.size());
  for (std::size_t i = 0; i < wrapped.size(); ++i) {
    const auto& w = wrapped[i];
    TextLine line;
    // Hanging punctuation is left out of the aligned width, so the rest of the line meets the edge
    // and the mark sticks out past it. `line.width` keeps the full extent.
    line.x = x0 + aligned_offset(p.align, width, w.width - w.hang);
    line.y = static_cast<double>(i) * s.pitch;
    line.width = w.width;
    // The callback reads `line.x`, so the alignment has to be settled before the runs are filled.
    s.drawn.push_back(fill_line(p, s.starts, w, line, [&](const vornask::text::WrapPiece& piece) {
      TextRun run = run_record(runs[piece.span], piece.span, scale);
      run.x = line.x + piece.x;
      run.decorations = run_decos[piece.span];
      return run;
    }));
    s.block.lines.push_back(std::move(line));
  }
  return s;
}

// Cuts the block to `keep` lines and ends the last of them with the mark. Nothing happens when no
// line would be dropped or when `keep` is 0. The text is rewritten as a single string in the
// block's own style, which suits plain paragraphs; lay_horizontal turns rich ones away first.
void ellipsize(const Para& p, Setting& s, std::size_t keep, double x0, double width) {
  auto& lines = s.block.lines;
  if (keep >= lines.size() || keep == 0) return;
  lines.resize(keep);
  s.drawn.resize(keep);
  TextLine& line = lines.back();
  const auto chain = p.block.chain.chain();
  const bool has_ellipsis = std::any_of(chain.begin(), chain.end(), [](const auto* f) { return f->covers(U'\u2026'); });
  // Three full stops stand in when no face of the chain covers the ellipsis character.
  const std::string mark = has_ellipsis ? "\u2026" : "...";
  vornask::text::ShapeOptions options;
  options.letter_spacing = s.block.style->letter_spacing;
  options.spacing_trim = p.trim;
  options.line_start = true;

  // Grapheme boundaries of the line, then the longest prefix that fits with
  // the mark (none fits: the mark alone).
  std::vector<std::uint32_t> cuts{0};
  if (!line.text.empty()) {
    auto it = platform::icu::BreakIterator::characters();
    it->set_text(line.text);
    for (std::int32_t b = it->first_after_start(); b >= 0; b = it->next())
      cuts.push_back(static_cast<std::uint32_t>(b));
  }
  // Spaces and tabs before the cut are dropped so that the mark follows the last word directly.
  // The width test and the final text both use this trimmed form.
  const auto candidate = [&](std::size_t k) {
    std::string t = line.text.substr(0, cuts[k]);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    return t;
  };
  const auto width_of = [&](const std::string& t) {
    return vornask::text::run_width(chain, t + mark, s.size, options);
  };
  // Binary search over the cuts, taking the width to grow with the prefix. `lo` is the best cut
  // known to fit, and cut 0 is accepted without a test, so a very narrow box still gets the mark.
  std::size_t lo = 0, hi = cuts.size() - 1;
  while (lo < hi) {
    // Rounding up is what ends the loop: with lo = 0 and hi = 1, rounding down would give mid = 0
    // and `lo` would never move.
    const std::size_t mid = (lo + hi + 1) / 2;
    if (width_of(candidate(mid)) <= width + 1e-9) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  const std::string kept = candidate(lo);
  // The drawn range ends at the kept text, so the mark's own clusters are not mistaken for
  // characters of the paragraph when ruby is placed.
  if (!s.drawn.back().empty()) {
    DrawnRun& d = s.drawn.back().front();
    d.end = d.begin + static_cast<std::uint32_t>(kept.size());
  }
  line.text = kept + mark;
  line.width = vornask::text::run_width(chain, line.text, s.size, options);
  line.x = x0 + aligned_offset(p.align, width, line.width);
}

// Reads `line.y` as it stands, so it must run after the lines have reached their final height in
// the box.
std::vector<LineMetric> line_metrics(const Setting& s) {
  std::vector<LineMetric> out;
  out.reserve(s.block.lines.size());
  for (const TextLine& line : s.block.lines) {
    const double baseline = line.y + s.baseline;
    out.push_back({line.x, line.width, baseline, baseline - s.em.cap, baseline - s.em.ascent, baseline + s.em.descent});
  }
  return out;
}

// In a column the inline direction is vertical, so `y` is where the text starts and `width` is its
// length downwards. `x` is the left edge of the pitch: x 100, pitch 20 and size 10 give a centre
// of 110 and em edges at 105 and 115.
std::vector<ColumnMetric> column_metrics(const Setting& s) {
  std::vector<ColumnMetric> out;
  out.reserve(s.block.lines.size());
  for (const TextLine& column : s.block.lines) {
    const double centre = column.x + s.pitch / 2;
    out.push_back({column.y, column.width, centre, centre - s.size / 2, centre + s.size / 2});
  }
  return out;
}

}  // namespace vornask::layout::typeset
