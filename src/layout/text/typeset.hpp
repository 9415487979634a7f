// Setting one paragraph of text in a box: what text items, cells and page
// numbers share. A paragraph is one run of text in the block's own style,
// or rich text made of spans; it is broken into lines (or vertical columns),
// aligned, fitted to a definite height and given its ruby readings and
// metrics.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/engine/ctx.hpp"
#include "layout/text/chain.hpp"
#include "model/marks.hpp"
#include "model/ruby.hpp"
#include "text/linebreak.hpp"

namespace vornask::layout::typeset {

using layout_tree::ColumnMetric;
using layout_tree::LineMetric;
using layout_tree::TextBlock;

// The text of one binding, or nothing when its value is absent and no
// placeholder stands in (after `missing_data`). `row` is the table row the
// key is read from (else the current repeat element, else the params);
// `format` is the binding's unless an interpolation key names its own.
std::optional<std::string> bound_text(Ctx& ctx, const model::Binding& binding, const parse::Value* row,
                                      std::string_view array_key, const std::optional<std::string>& format);

// The style values one run of text is set in, checked.
struct RunStyle {
  std::string text{};
  ResolvedChain chain{};
  double size = 10;  // points
  double letter_spacing = 0;
  Color color{0, 0, 0};
  style::TextDecoration decoration{};
  std::optional<std::string> link{};
  std::optional<style::TextCombine> combine{};  // vertical text only
};

struct Para {
  RunStyle block{};               // the block's own style; its text when `spans` is empty
  std::vector<RunStyle> spans{};  // rich text, one per span of the item
  bool rich = false;
  double factor = 1.4;  // line height, a factor of the block's size
  float opacity = 1;
  style::TextAlign align = style::TextAlign::left;
  style::VerticalAlign valign = style::VerticalAlign::top;
  style::HangingPunctuation hanging = style::HangingPunctuation::none;
  style::LineBreak mode = style::LineBreak::normal;
  style::TextSpacingTrim trim = style::TextSpacingTrim::space_all;
  style::TextOverflow overflow = style::TextOverflow::visible;
  bool vertical = false;
  style::TextOrientation orientation = style::TextOrientation::mixed;
  // The box's border widths, checked: a clipped block clips to the box
  // inside them.
  std::array<double, 4> borders{};
  std::span<const model::RubyPair> ruby{};
  double ruby_size = 5;
  // The style the block's decoration (background, borders) comes from.
  const ComputedStyle* style = nullptr;
  // Horizontal lines already broken at scale 1 for the frame's content
  // width; set_lines takes them instead of breaking the text.
  const std::vector<vornask::text::WrappedLine>* measured = nullptr;
  // Where the blocks' style records are shared from; none: each its own.
  layout_tree::TextStylePool* styles = nullptr;
};

// The run style of a computed style (sizes checked, the chain resolved, or
// taken from `resolved` when this style's chain is already at hand).
RunStyle run_style(Ctx& ctx, const ComputedStyle& s, ResolvedChain* resolved = nullptr);
// The paragraph of one text in a computed style.
Para para_of(Ctx& ctx, const ComputedStyle& s, std::string text, ResolvedChain* resolved = nullptr);

// Where a paragraph is set: a box `width` wide at x, its top at y = 0, its
// text inset by `padding`. A horizontal box may have a definite height; a
// vertical one always has a column length, definite or only available.
struct Frame {
  double x = 0, width = 0;
  std::optional<double> height{};
  Edges padding{};
  double length = 0;      // vertical: the column length (may be infinite)
  bool definite = false;  // vertical: the length is the box's height
  std::optional<std::string> link{};
};

// A paragraph set in its frame.
struct Laid {
  TextBlock block{};
  std::vector<TextBlock> ruby{};
  std::vector<std::size_t> ruby_lines{};  // the base line of each ruby block
  std::optional<layout_tree::TextMetrics> metrics{};
  std::optional<DecorationPaint> decoration{};
  std::optional<layout_tree::ClipShape> clip{};  // set: the text is drawn inside it
  double above = 0, below = 0;                   // vertical-alignment slack
  double height = 0;                             // of the box
  bool ruby_overflow = false;                    // a reading overhangs its base even at the floor

};

// Sets the paragraph and records the decoration and slack in the context
// (`block_chrome`).
Laid lay_paragraph(Ctx& ctx, const Para& para, const Frame& frame);

// A laid paragraph without a resolved box as a block: its drawables in paint
// order (decoration, text, ruby) and its box-index entry.
BlockOut block_out(const Ctx& ctx, Laid laid, const Frame& frame);
// Only the drawables of block_out, appended to `out`.
void emit_laid(Laid laid, std::vector<LayoutItem>& out);

// The oval of a text mark around the glyphs of a text's entry (set in
// `font_size`): filled under the text, outlined over it; neither when the
// mark is not drawn.
struct MarkPaths {
  std::optional<layout_tree::PathShape> fill{}, outline{};
};
MarkPaths mark_paths(Ctx& ctx, const model::TextMark& mark, const PlacedBox& entry, double font_size);

// A rounded copy of a measure for a message.
double for_message(double v);

// --- the steps of lay_paragraph ---

// The em box of a face at a size: ascent, descent and cap height in points
// (0.88, 0.12 and 0.7 em without a face).
struct EmBox {
  double ascent = 0, descent = 0, cap = 0;
};
EmBox em_box(const vornask::text::FontFace* face, double size);

// The part of the paragraph one run of a line shows: a byte range of the
// joined span texts.
struct DrawnRun {
  std::uint32_t begin = 0, end = 0;
  std::uint32_t span = 0;
};

// Lines or columns before they are fitted to the frame.
struct Setting {
  TextBlock block{};
  std::vector<std::vector<DrawnRun>> drawn{};  // per line, one per run (one for a line without runs)
  std::vector<std::uint32_t> starts{};         // where each span begins in the joined text
  double scale = 1;                            // of every size (shrinking)
  double size = 10;                            // the block's size, scaled
  double pitch = 14;                           // line (column) pitch
  double baseline = 0;                         // horizontal: below a line's top
  double longest = 0;                          // vertical: the longest column
  EmBox em{};                                  // of the block's face at its size
};

// Horizontal lines of the paragraph at `scale` in a content box `width`
// wide whose left edge is at x0; the first line's top at y = 0.
Setting set_lines(const Para& para, double scale, double x0, double width);
// Keeps the first `keep` lines, the last cut to end in an ellipsis within
// the width (plain text only).
void ellipsize(const Para& para, Setting& s, std::size_t keep, double x0, double width);
// Vertical columns from the right edge `right` leftwards, each at most
// `length` long; aligned along the column within `length` when it is
// definite, else within the longest column. Column tops at y = top.
Setting set_columns(const Para& para, double right, double top, double length, bool definite);

// The block's own run, or its spans.
std::span<const RunStyle> runs_of(const Para& p);
// Where each run begins in the joined text, and its end.
void span_starts(const Para& p, std::vector<std::uint32_t>& starts);
// The paragraph broken into lines `length` long (columns when vertical) at
// `scale`; `starts` gets where each span begins in the joined text.
std::vector<vornask::text::WrappedLine> break_para(const Para& p, double scale, double length,
                                                   std::vector<std::uint32_t>& starts);

// A broken line's text, and the ranges its runs show: one for a line in the
// block's style, else one per piece, whose run `make_run` makes (the text
// and width are set here).
template <class MakeRun>
std::vector<DrawnRun> fill_line(const Para& p, const std::vector<std::uint32_t>& starts,
                                const vornask::text::WrappedLine& w, layout_tree::TextLine& line, MakeRun&& make_run) {
  const std::span<const RunStyle> runs = runs_of(p);
  std::vector<DrawnRun> drawn;
  for (const auto& piece : w.pieces) {
    const std::string_view part = std::string_view(runs[piece.span].text).substr(piece.begin, piece.end - piece.begin);
    line.text += part;
    drawn.push_back({starts[piece.span] + piece.begin, starts[piece.span] + piece.end, piece.span});
    if (!p.rich) continue;
    layout_tree::TextRun run = make_run(piece);
    run.text = std::string(part);
    run.width = piece.width;
    line.runs.push_back(std::move(run));
  }
  // In the block's style the pieces of its one span are one range.
  if (!p.rich && drawn.size() > 1) drawn = {{drawn.front().begin, drawn.back().end, 0}};
  return drawn;
}

std::vector<LineMetric> line_metrics(const Setting& s);
std::vector<ColumnMetric> column_metrics(const Setting& s);

// The ruby readings of the paragraph over its lines (columns).
void place_ruby(Ctx& ctx, const Para& para, const Setting& s, Laid& out);

// Records: the block of a paragraph's columns, a ruby reading's block
// (without lines), a run of a span; the decoration lines of a run in a column.
TextBlock columns_record(const Para& p, double size, double pitch);
TextBlock ruby_block_record(const Para& p, double size);
layout_tree::TextRun run_record(const RunStyle& r, std::uint32_t span, double scale);
std::vector<layout_tree::DecorationSpec> column_decorations(const RunStyle& r, double size, double pitch);

}  // namespace vornask::layout::typeset
