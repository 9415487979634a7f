// The records of the repeat item (cells imposed on a grid of slots, page by
// page) and the repeat flow item (one auto-height card per element, stacked
// in the flow).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/geometry/length.hpp"
#include "core/model/binding.hpp"
#include "core/model/container.hpp"
#include "core/model/owned.hpp"
#include "core/model/visibility.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::core::template_::imposition {

// Fill order of the slots: across first, or down first.
enum class GridDirection : std::uint8_t { row, column };
inline constexpr std::array<std::string_view, 2> grid_direction_keywords{"row", "column"};

// Where the grid starts: at the flow cursor, or on a fresh page.
enum class BreakBefore : std::uint8_t { auto_, page };
inline constexpr std::array<std::string_view, 2> break_before_keywords{"auto", "page"};

// Counts are kept as written (0 and huge values included); layout clamps.
struct GridSpec {
  std::optional<std::uint64_t> columns;
  std::optional<std::uint64_t> rows;
  std::optional<GridDirection> direction;
  std::optional<length::Length> gap;
  std::optional<length::Length> column_gap;
  std::optional<length::Length> row_gap;

  // True when the template wrote none of the keys (null counts as unwritten).
  bool is_default() const;

  friend bool operator==(const GridSpec&, const GridSpec&) = default;
};

struct RepeatItem {
  std::optional<std::string> id;
  Owned<visibility::VisibleBinding> visible;
  binding::Binding data;  // the params array, one cell per element
  std::optional<BreakBefore> break_before;
  std::optional<bool> cut_marks;
  GridSpec grid;
  ContainerItem cell;

  friend bool operator==(const RepeatItem&, const RepeatItem&) = default;
};

platform::yaml::Result<GridSpec> read_grid_spec(platform::yaml::Input in);
platform::yaml::Result<RepeatItem> read_repeat_item(platform::yaml::Input in);

}  // namespace vornask::core::template_::imposition

namespace vornask::core::template_::repeat_flow {

struct RepeatFlowItem {
  std::optional<std::string> id;
  Owned<visibility::VisibleBinding> visible;
  binding::Binding data;  // the params array, one card per element
  std::optional<length::Length> gap;
  imposition::ContainerItem item;

  friend bool operator==(const RepeatFlowItem&, const RepeatFlowItem&) = default;
};

platform::yaml::Result<RepeatFlowItem> read_repeat_flow_item(platform::yaml::Input in);

}  // namespace vornask::core::template_::repeat_flow
