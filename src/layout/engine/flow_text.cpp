/*
 * Places texts and character grids in the flow, cutting a text into fragments when it cannot stay
 * whole. place_text_in_flow has the text built as one atom, picks up the ruby lines and chrome
 * left in the context, and decides whether to place it whole, split its lines by height or split
 * its columns by width. Both splitters describe a piece as a FragmentCut, let fragment_atom build
 * it from the untouched original, and pass it to the flow. They stop as soon as the page cap is
 * hit.
 */
#include "layout/engine/flow_text.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "layout/engine/place.hpp"
#include "layout/grid/char_grid.hpp"

namespace vornask::layout {
namespace {

using layout_tree::TextBlock;

// A text is split only when it overruns the whole region by more than this.
constexpr double split_tolerance = 0.01;

// The block of base text and the ruby readings that follow it in the atom.
struct TextParts {
  // Points into the atom's own items, so the atom must outlive it and must not be moved or changed
  // while fragments are being cut.
  const TextBlock* base = nullptr;
  std::size_t ruby_count = 0;
  std::vector<TextBlock> ruby{};  // copied only for a text that is cut
};

TextParts text_parts(const Atom& atom) {
  TextParts out;
  for (const LayoutItem& item : atom.items) {
    const auto* block = std::get_if<TextBlock>(&item.v);
    if (!block) continue;
    // The first text block in the atom counts as the base and any later one as ruby, so the
    // builder's order matters here.
    if (!out.base) {
      out.base = block;
    } else {
      ++out.ruby_count;
    }
  }
  return out;
}

void copy_ruby(const Atom& atom, TextParts& parts) {
  parts.ruby.reserve(parts.ruby_count);
  for (const LayoutItem& item : atom.items) {
    const auto* block = std::get_if<TextBlock>(&item.v);
    if (block && block != parts.base) parts.ruby.push_back(*block);
  }
}

bool vertical_overflow_since(const Diagnostics& d, std::size_t mark) {
  // The mark is clamped to the list's size, so the search never starts past the end if the list
  // has become shorter.
  return std::any_of(d.items.begin() + static_cast<std::ptrdiff_t>(std::min(mark, d.items.size())), d.items.end(),
                     [](const auto& x) { return x.code == diagnostics::DiagnosticCode::vertical_text_overflow; });
}

// One fragment holding lines [first, end) of the base block and their ruby.
struct FragmentCut {
  std::size_t first = 0, end = 0;
  double line_lead = 0;         // where line `first` goes: its y, or its x in vertical text
  double top = 0, height = 0;   // of the fragment's border box, below its top margin
  double atom_height = 0;
};

Atom fragment_atom(const Atom& text, const TextBlock& base, const TextParts& parts, std::span<const std::size_t> ruby_lines,
                   const std::optional<BlockChrome>& chrome, const FragmentCut& cut) {
  Atom out{.geometry = text.geometry, .height = cut.atom_height};
  // The decoration is emitted first so that it is painted under the text, and is drawn anew at
  // each fragment's own height.
  if (chrome && chrome->paint) chrome->paint->emit(out.items, cut.top, cut.height);
  // One shift serves the ruby and the box metrics alike, which keeps both aligned with the lines
  // they belong to.
  const double shift = fragment_shift(base, cut.first, cut.line_lead);
  out.items.emplace_back(lines_for_fragment(base, cut.first, cut.end, cut.line_lead));
  for (TextBlock& r : RubyCarry::for_lines(parts.ruby, ruby_lines, cut.first, cut.end, shift)) {
    out.items.emplace_back(std::move(r));
  }
  if (!text.boxes.empty()) {
    out.boxes.push_back(fit_box_to_fragment(text.boxes.front(), cut.first, cut.end, cut.top, cut.height, shift));
  }
  return out;
}

// Lines cut to the room left on each page, until the page cap stops them.
void split_lines(Ctx& ctx, const Atom& text, const TextBlock& base, const TextParts& parts,
                 std::span<const std::size_t> ruby_lines, const std::optional<BlockChrome>& chrome,
                 const Region& region, FlowLayouter& flow) {
  // Needs an atom with geometry, at least one line and a positive line height; the caller has
  // checked all three.
  const ResolvedBox& g = *text.geometry;
  const double mt = g.margin.top, mb = g.margin.bottom;
  const double above = chrome ? chrome->above : 0, below = chrome ? chrome->below : 0;
  const double lh = base.style->line_height;
  const std::size_t count = base.lines.size();
  // Where the first line sits below the head of the first fragment.
  const double line_offset = base.lines.front().y - (mt + g.insets.top + above);
  std::size_t placed = 0;
  while (placed < count) {
    // The slack above belongs to the first fragment only, as the slack below does to the last,
    // while margins and insets are repeated on each.
    const double head = mt + g.insets.top + (placed == 0 ? above : 0);
    // Reads the cursor afresh on each call, so it can be asked again after a break. In a region
    // 100 tall with lines of 20, a head of 5 and 5 below, an empty page gives (100 - 5 - 5) / 20 =
    // 4.5.
    const auto room = [&] { return (flow.bottom - flow.cursor - head - (mb + g.insets.bottom)) / lh; };
    double fit = room();
    // On a fresh page no break helps, so a line too tall for the region is still placed, one per
    // fragment, and `place` reports the overflow.
    if (fit < 1 && !flow.fresh) {
      if (!flow.break_page(ctx.diagnostics)) return;
      fit = room();
    }
    // Ten such lines go 4, 4 and 2. The first two fragments are 5 + 80 + 5 = 90 tall, which leaves
    // no room for another line and so forces a break.
    const std::size_t take = fragment_lines(fit, count - placed);
    const bool last = placed + take == count;
    const double height = head + static_cast<double>(take) * lh + mb + g.insets.bottom + (last ? below : 0);
    // Later fragments set their first line as far below the head as the first fragment did, so the
    // text does not jump between pages.
    const FragmentCut cut{.first = placed,
                          .end = placed + take,
                          .line_lead = placed == 0 ? base.lines.front().y : head + line_offset,
                          .top = mt,
                          .height = std::max(0.0, height - mt - mb),
                          .atom_height = height};
    flow.place(h_auto_margin(fragment_atom(text, base, parts, ruby_lines, chrome, cut), region), ctx.diagnostics);
    // A refused fragment ends the split before `placed` counts it.
    if (flow.truncated) return;
    placed += take;
  }
}

// Columns (right to left) cut into chunks as wide as the box, one chunk per page.
void split_columns(Ctx& ctx, const Atom& text, const TextBlock& base, const TextParts& parts,
                   std::span<const std::size_t> ruby_lines, const std::optional<BlockChrome>& chrome,
                   const Region& region, FlowLayouter& flow) {
  const ResolvedBox& g = *text.geometry;
  // The width left for columns, held at 0 when the insets are wider than the box.
  const double avail = std::max(0.0, g.w_or_fill(region, 1) - g.insets.left - g.insets.right);
  const double lh = base.style->line_height;
  const std::size_t count = base.lines.size();
  // The tolerance lets columns that miss the width by a rounding error stay in one piece.
  if (avail + split_tolerance >= static_cast<double>(count) * lh) {
    flow.place(h_auto_margin(text, region), ctx.diagnostics);
    return;
  }
  // With 100 available and columns 30 wide, seven columns go in chunks of 3, 3 and 1. The result
  // is at least 1, so the loop below always advances.
  const std::size_t chunk = fragment_lines(avail / lh, count);
  const PlacedBox* entry = text.boxes.empty() ? nullptr : &text.boxes.front();
  for (std::size_t first = 0; first < count; first += chunk) {
    // The first chunk may share the current page with earlier items; each later one starts a page
    // of its own.
    if (first > 0 && !flow.break_page(ctx.diagnostics)) return;
    const FragmentCut cut{.first = first,
                          .end = std::min(count, first + chunk),
                          .line_lead = base.lines.front().x,
                          .top = entry ? entry->border.y : g.margin.top,
                          .height = entry ? entry->border.h : std::max(0.0, text.height - g.margin.top - g.margin.bottom),
                          .atom_height = text.height};
    flow.place(h_auto_margin(fragment_atom(text, base, parts, ruby_lines, chrome, cut), region), ctx.diagnostics);
    if (flow.truncated) return;
  }
}

}  // namespace

// Whole lines that fit, from 1 up to `left`: 4.5 with ten left gives 4, with three left gives 3,
// and 0.3 or NaN gives 1 so that a split always moves on. Comparing with `left` before the cast
// keeps a huge `fit` from overflowing the integer. Callers pass a `left` of at least 1.
std::size_t fragment_lines(double fit, std::size_t left) {
  if (!(fit >= 1)) return 1;
  if (fit >= static_cast<double>(left)) return left;
  return static_cast<std::size_t>(std::floor(fit));
}

void place_text_in_flow(Ctx& ctx, const model::TextItem& item, const Region& region, FlowLayouter& flow) {
  // Taken before the text is built, so that only overflows raised by this very text are looked for
  // later.
  const std::size_t mark = ctx.diagnostics.items.size();
  ctx.in_flow = true;
  // Cleared first, so that values left by an earlier text are not taken for this one's.
  ctx.ruby_lines.clear();
  ctx.block_chrome.reset();
  std::optional<Atom> atom = ctx.text_atom(item, region);
  ctx.in_flow = false;
  // Taken out of the context before the early return, so nothing stays behind for the next text
  // even when no atom was made.
  const std::vector<std::size_t> ruby_lines = std::exchange(ctx.ruby_lines, {});
  const std::optional<BlockChrome> chrome = std::exchange(ctx.block_chrome, std::nullopt);
  if (!atom) return;

  TextParts parts = text_parts(*atom);
  const TextBlock* base = parts.base;
  // A size or line pitch that is not a positive number cannot be cut by.
  const bool cuttable = atom->geometry && base && !base->lines.empty() && parts.ruby_count == ruby_lines.size() &&
                        std::isfinite(base->style->line_height) && base->style->line_height > 0 &&
                        base->style->font_size > 0;
  if (!cuttable) {
    flow.place(h_auto_margin(std::move(*atom), region), ctx.diagnostics);
    return;
  }
  if (base->style->vertical) {
    // A text already reported as too long for its columns is placed whole instead of being cut.
    if (vertical_overflow_since(ctx.diagnostics, mark)) {
      flow.place(h_auto_margin(std::move(*atom), region), ctx.diagnostics);
    } else {
      copy_ruby(*atom, parts);
      split_columns(ctx, *atom, *base, parts, ruby_lines, chrome, region, flow);
    }
    return;
  }
  const geometry::OptBox* box = item.box.get();
  // The measure is the whole region, not the room left: with a region 700 tall and the cursor at
  // 100, a text of 650 moves to the next page in one piece, while one of 720 is cut. A text with a
  // height of its own is never cut by lines.
  const bool split = (!box || !box->h) && atom->height > (flow.bottom - flow.top) + split_tolerance;
  if (!split) {
    flow.place(h_auto_margin(std::move(*atom), region), ctx.diagnostics);
    return;
  }
  copy_ruby(*atom, parts);
  split_lines(ctx, *atom, *base, parts, ruby_lines, chrome, region, flow);
}

void place_char_grid_in_flow(Ctx& ctx, const model::CharGridItem& item, const Region& region, FlowLayouter& flow) {
  // One sheet more than the pages can hold, so the cap is what stops them.
  const auto prep = ctx.char_grid_prep(item, region, FlowLayouter::max_pages + 1);
  if (!prep) return;
  const std::uint64_t sheets = prep->sheets();
  // Each sheet is an atom of its own, so `place` decides where pages break. If every sheet fills a
  // page, the 501st is refused, which reports the overflow and ends the loop.
  for (std::uint32_t sheet = 0; sheet < sheets && !flow.truncated; ++sheet) {
    flow.place(h_auto_margin(ctx.sheet_atom(item, *prep, sheet), region), ctx.diagnostics);
  }
}

}  // namespace vornask::layout
