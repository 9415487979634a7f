// The record of a table item, held by Item through an owning pointer: one
// body row per element of a params array, under a header row of column
// labels and an optional row of spanning header groups.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/box_model.hpp"
#include "geometry/length.hpp"
#include "model/binding.hpp"
#include "model/table_column.hpp"
#include "model/table_row.hpp"
#include "model/owned.hpp"
#include "model/visibility.hpp"
#include "style/style.hpp"

namespace vornask::model {

// What a table with an empty or absent array draws.
enum class EmptyBehavior : std::uint8_t { collapse, reserve };
inline constexpr std::array<std::string_view, 2> empty_behavior_keywords{"collapse", "reserve"};

struct TableHeaderSpec {
  std::optional<geometry::Length> height;
  std::vector<std::string> style_names;
  Owned<style::Style> style;
  std::optional<bool> visually_hidden;  // paints nothing, stays in the text layer

  friend bool operator==(const TableHeaderSpec&, const TableHeaderSpec&) = default;
};

// A spanning cell over the column labels. The span is kept as written;
// layout counts 0 as 1 and cuts spans at the last column.
struct HeaderGroup {
  std::optional<std::string> label;
  std::uint64_t span = 0;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const HeaderGroup&, const HeaderGroup&) = default;
};

// The pagination switches, `emptyBehavior` and `cellPadding` stay absent
// unless written: validation tells a written value from an absent key.
struct TableItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  Owned<geometry::OptBox> box;
  Binding data;  // the params array, one body row per element
  std::vector<Column> columns;
  RowSpec row;
  std::optional<bool> auto_page_break;
  std::optional<bool> repeat_header;
  std::optional<bool> keep_together;
  std::optional<EmptyBehavior> empty_behavior;
  std::optional<TableHeaderSpec> header;
  std::vector<HeaderGroup> header_groups;
  std::optional<bool> merge_empty_cells;
  std::optional<double> cell_padding;  // points
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const TableItem&, const TableItem&) = default;
};
}  // namespace vornask::model
