/*
 * Turns YAML values into the repeat and repeat flow records. Constant field tables pair keys with
 * members and value readers, and the public functions only run their table on the input. A cell or
 * card goes to the container reader, whose items may be repeats again.
 */
#include "model/repeat.hpp"

#include "model/read_fields.hpp"
#include "model/item.hpp"
#include "platform/yaml/record.hpp"
#include "geometry/readers.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

constexpr auto grid_spec = yaml::record<GridSpec>(
    "GridSpec", yaml::optional("columns", &GridSpec::columns, yaml::usize),
    yaml::optional("rows", &GridSpec::rows, yaml::usize),
    yaml::optional("direction", &GridSpec::direction, keywords<GridDirection>(grid_direction_keywords)),
    yaml::optional("gap", &GridSpec::gap, geometry::read_length),
    yaml::optional("columnGap", &GridSpec::column_gap, geometry::read_length),
    yaml::optional("rowGap", &GridSpec::row_gap, geometry::read_length));

// `grid` is not an optional member: a missing key and an empty mapping both leave its members
// unset, and is_default() is true for either. A missing `data` or `cell` fails the read.
constexpr auto repeat_item = yaml::record<RepeatItem>(
    "RepeatItem", id<RepeatItem>(), visible<RepeatItem>(),
    yaml::required("data", &RepeatItem::data, read_binding),
    yaml::optional("breakBefore", &RepeatItem::break_before, keywords<BreakBefore>(break_before_keywords)),
    yaml::optional("cutMarks", &RepeatItem::cut_marks, yaml::boolean),
    yaml::defaulted("grid", &RepeatItem::grid, grid_spec),
    yaml::required("cell", &RepeatItem::cell, read_container_item));

}  // namespace

// Tests presence, not value: `columns: 0` is held as an engaged optional, so the result is false.
// A new GridSpec member must join this chain.
bool GridSpec::is_default() const {
  return !columns && !rows && !direction && !gap && !column_gap && !row_gap;
}

yaml::Result<RepeatItem> read_repeat_item(yaml::Input in) { return repeat_item(in); }

namespace {

namespace yaml = platform::yaml;

constexpr auto repeat_flow_item = yaml::record<RepeatFlowItem>(
    "RepeatFlowItem", id<RepeatFlowItem>(), visible<RepeatFlowItem>(),
    yaml::required("data", &RepeatFlowItem::data, read_binding),
    yaml::optional("gap", &RepeatFlowItem::gap, geometry::read_length),
    yaml::required("item", &RepeatFlowItem::item, read_container_item));

}  // namespace

yaml::Result<RepeatFlowItem> read_repeat_flow_item(yaml::Input in) { return repeat_flow_item(in); }

}  // namespace vornask::model
