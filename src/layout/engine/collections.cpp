// Tables, repeats and repeat flows: the flow hands them to place_table,
// place_repeat and place_repeat_flow, and bands and absolute bodies to
// guarded_table_atom. Their layout is not built yet, so for now they place
// nothing and take no space.
#include "layout/engine/flow.hpp"

namespace vornask::layout {

void Ctx::place_table(const model::TableItem&, const Region&, FlowLayouter&) {}

std::optional<Atom> Ctx::guarded_table_atom(const model::TableItem&, const Region&) { return std::nullopt; }

void Ctx::place_repeat(const model::RepeatItem&, const Region&, FlowLayouter&) {}

void Ctx::place_repeat_flow(const model::RepeatFlowItem&, const Region&, FlowLayouter&) {}

}  // namespace vornask::layout
