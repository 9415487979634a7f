// Fragments of a text block split across pages.
#include <algorithm>
#include <type_traits>

#include "layout/engine/ctx.hpp"

namespace vornask::layout {
namespace typeset {
namespace {

using layout_tree::TextBlock;

// The block's style without its lines.
TextBlock block_header(const TextBlock& b) { return TextBlock{.style = b.style}; }

// Lines advance down the page in horizontal text and across it in vertical text, so the shift acts
// on y or x accordingly.
void move_lines(TextBlock& b, double shift) {
  for (auto& line : b.lines) {
    if (b.style->vertical) {
      line.x += shift;  // runs of a column are placed along it
    } else {
      line.y += shift;  // runs have no y of their own
    }
  }
}

}  // namespace
}  // namespace typeset

// The distance that brings line `first` to `lead`: a line at 340 with a lead of 12 gives -328.
// Past the last line there is nothing to move, hence 0.
double fragment_shift(const layout_tree::TextBlock& block, std::size_t first, double lead) {
  if (first >= block.lines.size()) return 0;
  const auto& line = block.lines[first];
  return lead - (block.style->vertical ? line.x : line.y);
}

layout_tree::TextBlock lines_for_fragment(const layout_tree::TextBlock& block, std::size_t first, std::size_t end,
                                          double lead) {
  layout_tree::TextBlock out = typeset::block_header(block);
  end = std::min(end, block.lines.size());
  // An empty range still returns a block that carries the style.
  if (first >= end) return out;
  // Measured on the source block, whose lines stay as they are; callers that move boxes or ruby by
  // fragment_shift with the same arguments stay in step with these lines.
  const double shift = fragment_shift(block, first, lead);
  out.lines.assign(block.lines.begin() + static_cast<std::ptrdiff_t>(first),
                   block.lines.begin() + static_cast<std::ptrdiff_t>(end));
  typeset::move_lines(out, shift);
  return out;
}

PlacedBox fit_box_to_fragment(const PlacedBox& box, std::size_t first, std::size_t end, double top, double height,
                              double shift) {
  // Each fragment keeps the full insets of the whole box. If they total 10, 4 of it at the top, a
  // fragment 50 high has content 40 high starting 4 below its top; a fragment shorter than its
  // insets gets content of height 0.
  const double inset_top = box.content.y - box.border.y;
  const double insets = box.border.h - box.content.h;
  PlacedBox out{.path = box.path,
                .id = box.id,
                .border = {box.border.x, top, box.border.w, height},
                .content = {box.content.x, top + inset_top, box.content.w, std::max(0.0, height - insets)},
                .text = std::nullopt,
                .hidden = box.hidden,
                .linked = box.linked};
  if (!box.text) return out;
  // The result holds the same kind of metrics as the source, line or column, and only the
  // positions on the axis the lines advance along are shifted.
  out.text = std::visit(
      [&](const auto& all) -> layout_tree::TextMetrics {
        std::remove_cvref_t<decltype(all)> part;
        const std::size_t e = std::min(end, all.size());
        // The sizes are unsigned, so subtracting when `first` lies past the end would wrap to a
        // huge reserve.
        if (first < e) part.reserve(e - first);
        for (std::size_t i = first; i < e; ++i) {
          auto m = all[i];
          if constexpr (std::is_same_v<decltype(m), layout_tree::LineMetric>) {
            m.baseline += shift;
            m.cap_top += shift;
            m.em_top += shift;
            m.em_bottom += shift;
          } else {
            m.baseline += shift;
            m.em_left += shift;
            m.em_right += shift;
          }
          part.push_back(m);
        }
        return part;
      },
      *box.text);
  return out;
}

std::vector<layout_tree::TextBlock> RubyCarry::for_lines(std::span<const layout_tree::TextBlock> ruby,
                                                         std::span<const std::size_t> base_lines, std::size_t first,
                                                         std::size_t end, double shift) {
  std::vector<layout_tree::TextBlock> out;
  // ruby[i] belongs to the base line base_lines[i]; entries without a partner in the other list
  // are ignored.
  const std::size_t n = std::min(ruby.size(), base_lines.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The range excludes `end`, so ruby whose base line is the first of the next fragment goes
    // there and is not drawn twice. The shift has to be the one used for the base lines, or the
    // ruby parts from its text.
    if (base_lines[i] < first || base_lines[i] >= end) continue;
    out.push_back(ruby[i]);
    typeset::move_lines(out.back(), shift);
  }
  return out;
}

}  // namespace vornask::layout
