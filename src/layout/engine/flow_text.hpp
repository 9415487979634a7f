// The two kinds the flow may place over several pages by themselves: texts
// taller than a page, cut between lines or columns, and character grids of
// several sheets.
#pragma once

#include "layout/engine/flow.hpp"

namespace vornask::layout {

// How many of `left` lines go in a fragment with room for `fit` lines: at
// least one, decided in double before it becomes a count.
std::size_t fragment_lines(double fit, std::size_t left);

void place_text_in_flow(Ctx& ctx, const model::TextItem& item, const Region& region, FlowLayouter& flow);
void place_char_grid_in_flow(Ctx& ctx, const model::CharGridItem& item, const Region& region, FlowLayouter& flow);

}  // namespace vornask::layout
