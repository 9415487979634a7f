#include "layout_tree/tree.hpp"

#include <algorithm>
#include <cmath>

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

std::vector<image::PathCmd> rounded_rect_cmds(double x, double y, double w, double h, double rx, double ry) {
  using image::Close;
  using image::CurveTo;
  using image::LineTo;
  using image::MoveTo;
  // NaN radii fail both tests and give the plain rectangle.
  if (!(rx > 0) || !(ry > 0)) {
    return {MoveTo{x, y}, LineTo{x + w, y}, LineTo{x + w, y + h}, LineTo{x, y + h}, Close{}};
  }
  rx = std::min(rx, std::abs(w) / 2);
  ry = std::min(ry, std::abs(h) / 2);
  const double kx = rx * quarter_arc_kappa, ky = ry * quarter_arc_kappa;
  const double r = x + w, b = y + h;
  return {
      MoveTo{x + rx, y},
      LineTo{r - rx, y},
      CurveTo{r - rx + kx, y, r, y + ry - ky, r, y + ry},
      LineTo{r, b - ry},
      CurveTo{r, b - ry + ky, r - rx + kx, b, r - rx, b},
      LineTo{x + rx, b},
      CurveTo{x + rx - kx, b, x, b - ry + ky, x, b - ry},
      LineTo{x, y + ry},
      CurveTo{x, y + ry - ky, x + rx - kx, y, x + rx, y},
      Close{},
  };
}

}  // namespace vornask::layout_tree
