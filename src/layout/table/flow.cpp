// The flow hands every table of a flow body here.
#include "layout/engine/flow.hpp"
#include "layout/table/place.hpp"

namespace vornask::layout {

void Ctx::place_table(const model::TableItem& item, const Region& flow_region, FlowLayouter& flow) {
  table::place_in_flow(*this, item, flow_region, flow);
}

}  // namespace vornask::layout
