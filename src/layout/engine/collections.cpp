// Repeats and repeat flows: the flow hands them to place_repeat and
// place_repeat_flow. Their layout is not built yet, so for now they place
// nothing and take no space.
#include "layout/engine/flow.hpp"

namespace vornask::layout {

void Ctx::place_repeat(const model::RepeatItem&, const Region&, FlowLayouter&) {}

void Ctx::place_repeat_flow(const model::RepeatFlowItem&, const Region&, FlowLayouter&) {}

}  // namespace vornask::layout
