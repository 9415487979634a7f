#include "layout_tree/tree.hpp"

namespace vornask::layout_tree {

std::vector<TextBlock::RunView> TextBlock::line_runs(const TextLine& line) const {
  std::vector<RunView> views;
  if (line.runs.empty()) {
    views.push_back(RunView{
        .text = line.text,
        .font_id = font_id,
        .fallback_ids = fallback_ids,
        .decorations = decorations,
        .x = line.x,
        .width = line.width,
        .font_size = font_size,
        .letter_spacing = letter_spacing,
        .link = link ? std::optional<std::string_view>(*link) : std::nullopt,
        .color = color,
        .synthetic_bold = synthetic_bold,
        .synthetic_italic = synthetic_italic,
        .text_spacing_trim = text_spacing_trim,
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
        .text_spacing_trim = text_spacing_trim,
        .line_start = views.empty(),
    });
  }
  return views;
}

}  // namespace vornask::layout_tree
