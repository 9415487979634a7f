// Vertical columns, set from the right edge leftwards.
#include <algorithm>
#include <cmath>

#include "layout/text/typeset.hpp"

namespace vornask::layout::typeset {

Setting set_columns(const Para& p, double right, double top, double length, bool definite) {
  Setting s;
  s.size = p.block.size;
  s.pitch = s.size * p.factor;
  s.em = em_box(p.block.chain.primary(), s.size);
  s.block = columns_record(p, s.size, s.pitch);

  const std::span<const RunStyle> runs = runs_of(p);
  const auto wrapped = break_para(p, 1, length, s.starts);
  for (const auto& w : wrapped) s.longest = std::max(s.longest, w.width);
  // Alignment needs a finite extent: without a definite length, columns align against the longest
  // one, so every width must be known before the first column is placed.
  const double along = definite && std::isfinite(length) ? length : s.longest;

  for (std::size_t i = 0; i < wrapped.size(); ++i) {
    const auto& w = wrapped[i];
    layout_tree::TextLine column;
    // Column i has its left edge i + 1 pitches from the right: with right at 200 and a pitch of
    // 20, the columns start at 180, 160 and so on.
    column.x = right - static_cast<double>(i + 1) * s.pitch;
    // The hanging part is left out, so it does not shift the alignment. With 100 along and 60
    // used, centre starts 20 down and right 40.
    const double used = w.width - w.hang;
    double off = 0;
    if (p.align == style::TextAlign::center) off = (along - used) / 2;
    if (p.align == style::TextAlign::right) off = along - used;
    // A column longer than the extent would get a negative offset; it starts at the top instead.
    column.y = top + std::max(0.0, off);
    column.width = w.width;
    s.drawn.push_back(fill_line(p, s.starts, w, column, [&](const vornask::text::WrapPiece& piece) {
      const RunStyle& r = runs[piece.span];
      layout_tree::TextRun run = run_record(r, piece.span, 1);
      run.x = piece.x;  // down the column
      run.combine = r.combine;
      run.decorations = column_decorations(r, r.size, s.pitch);
      return run;
    }));
    s.block.lines.push_back(std::move(column));
  }
  return s;
}

}  // namespace vornask::layout::typeset
