/*
 * Reads the two items that repeat a container for each element of a bound array: one sets the
 * cells on a grid, the other stacks cards in the flow. Both require the data binding and the
 * container, and both read the container with the same function. The grid settings form a record
 * of their own, nested in the repeat item.
 */
#include "core/model/repeat.hpp"

#include "core/model/fields.hpp"
#include "core/model/item.hpp"
#include "platform/yaml/record.hpp"

namespace vornask::core::template_::imposition {
namespace {

namespace yaml = platform::yaml;

// The three gap keys are stored side by side as written; which of them wins is not settled here.
constexpr auto grid_spec = yaml::record<GridSpec>(
    "GridSpec", yaml::optional("columns", &GridSpec::columns, yaml::usize),
    yaml::optional("rows", &GridSpec::rows, yaml::usize),
    yaml::optional("direction", &GridSpec::direction, fields::keywords<GridDirection>(grid_direction_keywords)),
    yaml::optional("gap", &GridSpec::gap, length::read_length),
    yaml::optional("columnGap", &GridSpec::column_gap, length::read_length),
    yaml::optional("rowGap", &GridSpec::row_gap, length::read_length));

// `grid` may be left out; the item then keeps a default GridSpec, for which is_default() is true.
// `data` and `cell` may not.
constexpr auto repeat_item = yaml::record<RepeatItem>(
    "RepeatItem", fields::id<RepeatItem>(), fields::visible<RepeatItem>(),
    yaml::required("data", &RepeatItem::data, binding::read_binding),
    yaml::optional("breakBefore", &RepeatItem::break_before, fields::keywords<BreakBefore>(break_before_keywords)),
    yaml::optional("cutMarks", &RepeatItem::cut_marks, yaml::boolean),
    yaml::defaulted("grid", &RepeatItem::grid, grid_spec),
    yaml::required("cell", &RepeatItem::cell, read_container_item));

}  // namespace

// Tests presence, not value: `columns: 0` leaves an optional holding 0, so the result is false. A
// member added to GridSpec must be added here too, or a grid that sets only that key would pass as
// default.
bool GridSpec::is_default() const {
  return !columns && !rows && !direction && !gap && !column_gap && !row_gap;
}

yaml::Result<GridSpec> read_grid_spec(yaml::Input in) { return grid_spec(in); }
yaml::Result<RepeatItem> read_repeat_item(yaml::Input in) { return repeat_item(in); }

}  // namespace vornask::core::template_::imposition

namespace vornask::core::template_::repeat_flow {
namespace {

namespace yaml = platform::yaml;

// The container sits under `item` here, but under `cell` in the repeat item.
constexpr auto repeat_flow_item = yaml::record<RepeatFlowItem>(
    "RepeatFlowItem", fields::id<RepeatFlowItem>(), fields::visible<RepeatFlowItem>(),
    yaml::required("data", &RepeatFlowItem::data, binding::read_binding),
    yaml::optional("gap", &RepeatFlowItem::gap, length::read_length),
    yaml::required("item", &RepeatFlowItem::item, imposition::read_container_item));

}  // namespace

yaml::Result<RepeatFlowItem> read_repeat_flow_item(yaml::Input in) { return repeat_flow_item(in); }

}  // namespace vornask::core::template_::repeat_flow
