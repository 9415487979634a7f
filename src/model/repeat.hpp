// The records of the repeat item (cells imposed on a grid of slots, page by
// page) and the repeat flow item (one auto-height card per element, stacked
// in the flow).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/length.hpp"
#include "model/binding.hpp"
#include "model/container.hpp"
#include "model/owned.hpp"
#include "model/visibility.hpp"

namespace vornask::model {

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
  std::optional<geometry::Length> gap;
  std::optional<geometry::Length> column_gap;
  std::optional<geometry::Length> row_gap;

  // True when the template wrote none of the keys (null counts as unwritten).
  bool is_default() const;

  friend bool operator==(const GridSpec&, const GridSpec&) = default;
};

struct RepeatItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  Binding data;  // the params array, one cell per element
  std::optional<BreakBefore> break_before;
  std::optional<bool> cut_marks;
  GridSpec grid;
  ContainerItem cell;

  friend bool operator==(const RepeatItem&, const RepeatItem&) = default;
};

struct RepeatFlowItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  Binding data;  // the params array, one card per element
  std::optional<geometry::Length> gap;
  ContainerItem item;

  friend bool operator==(const RepeatFlowItem&, const RepeatFlowItem&) = default;
};
}  // namespace vornask::model
