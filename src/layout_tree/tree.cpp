#include "layout_tree/tree.hpp"

#include <algorithm>

namespace vornask::layout_tree {

Shared<TextStyle> TextStylePool::intern(TextStyle style) {
  for (std::size_t i = 0; i < used_; ++i) {
    if (*recent_[i] == style) return recent_[i];
  }
  Shared<TextStyle> made(std::move(style));
  recent_[next_] = made;
  next_ = (next_ + 1) % slots;
  used_ = std::min(used_ + 1, slots);
  return made;
}

std::vector<TextBlock::RunView> TextBlock::line_runs(const TextLine& line) const {
  std::vector<RunView> views;
  const TextStyle& s = *style;
  if (line.runs.empty()) {
    views.push_back(RunView{
        .text = line.text,
        .font_id = s.font_id,
        .fallback_ids = s.fallback_ids,
        .decorations = s.decorations,
        .x = line.x,
        .width = line.width,
        .font_size = s.font_size,
        .letter_spacing = s.letter_spacing,
        .link = s.link ? std::optional<std::string_view>(*s.link) : std::nullopt,
        .color = s.color,
        .synthetic_bold = s.synthetic_bold,
        .synthetic_italic = s.synthetic_italic,
        .text_spacing_trim = s.text_spacing_trim,
        .line_start = true,
    });
    return views;
  }
  views.reserve(line.runs.size());
  for (const TextRun& run : line.runs) {
    views.push_back(RunView{
        .text = run.text,
        .font_id = run.font_id,
        .fallback_ids = run.fallback_ids,
        .decorations = run.decorations,
        .x = run.x,
        .width = run.width,
        .font_size = run.font_size,
        .letter_spacing = run.letter_spacing,
        .link = run.link ? std::optional<std::string_view>(*run.link) : std::nullopt,
        .color = run.color,
        .synthetic_bold = run.synthetic_bold,
        .synthetic_italic = run.synthetic_italic,
        .text_spacing_trim = s.text_spacing_trim,
        .line_start = views.empty(),
    });
  }
  return views;
}

}  // namespace vornask::layout_tree
