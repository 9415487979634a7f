/*
 * Shares text style records between blocks and flattens a line into views ready to draw. The pool
 * returns a stored record when an equal style is still among its slots; `line_runs` then reads
 * such a record through the block, alongside the runs' own styles.
 */
#include "layout_tree/tree.hpp"

#include <algorithm>

namespace vornask::layout_tree {

Shared<TextStyle> TextStylePool::intern(TextStyle style) {
  for (std::size_t i = 0; i < used_; ++i) {
    if (*recent_[i] == style) return recent_[i];
  }
  Shared<TextStyle> made(std::move(style));
  // The slots form a ring: once all 8 are filled, the ninth new style replaces the first. A hit
  // does not renew a slot, and blocks holding a replaced record keep it alive.
  recent_[next_] = made;
  next_ = (next_ + 1) % slots;
  used_ = std::min(used_ + 1, slots);
  return made;
}

namespace {

// A line without runs is drawn in its block's style, a run in its own; the
// two name their face and paint alike.
template <class Paint>
TextBlock::RunView view_in(const Paint& p, std::string_view text, double x, double width,
                           style::TextSpacingTrim trim, bool line_start) {
  // Text, fonts, decorations and link are borrowed, so the block and the line must outlive the
  // view and stay unchanged.
  return TextBlock::RunView{
      .text = text,
      .font_id = p.font_id,
      .fallback_ids = p.fallback_ids,
      .decorations = p.decorations,
      .x = x,
      .width = width,
      .font_size = p.font_size,
      .letter_spacing = p.letter_spacing,
      .link = p.link ? std::optional<std::string_view>(*p.link) : std::nullopt,
      .color = p.color,
      .synthetic_bold = p.synthetic_bold,
      .synthetic_italic = p.synthetic_italic,
      .text_spacing_trim = trim,
      .line_start = line_start,
  };
}

}  // namespace

std::vector<TextBlock::RunView> TextBlock::line_runs(const TextLine& line) const {
  std::vector<RunView> views;
  const TextStyle& s = *style;
  if (line.runs.empty()) {
    views.push_back(view_in(s, line.text, line.x, line.width, s.text_spacing_trim, true));
    return views;
  }
  views.reserve(line.runs.size());
  for (const TextRun& run : line.runs) {
    // The trim comes from the block because a run has none; `views.empty()` holds only for the
    // first run, which marks the line start.
    views.push_back(view_in(run, run.text, run.x, run.width, s.text_spacing_trim, views.empty()));
  }
  return views;
}

}  // namespace vornask::layout_tree
