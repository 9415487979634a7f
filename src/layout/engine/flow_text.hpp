// The two kinds the flow may place over several pages by themselves: texts
// taller than a page, cut between lines or columns, and character grids of
// several sheets.
#pragma once

#include "layout/engine/flow.hpp"

namespace vornask::layout {

void place_text_in_flow(Ctx& ctx, const model::TextItem& item, const Region& region, FlowLayouter& flow);
void place_char_grid_in_flow(Ctx& ctx, const model::CharGridItem& item, const Region& region, FlowLayouter& flow);

}  // namespace vornask::layout
