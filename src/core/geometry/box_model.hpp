// An item's `box` (every key optional) and the flow body's rectangle (all
// four keys required). No key depends on another: combinations are layout's.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/geometry/edges.hpp"
#include "core/geometry/flex.hpp"
#include "core/geometry/grid.hpp"
#include "core/geometry/length.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::core::geometry::box_model {

using length::Length;

struct OptBox {
  std::optional<Length> x;
  std::optional<Length> y;
  std::optional<Length> w;
  std::optional<Length> h;
  std::optional<Length> min_width;
  std::optional<Length> max_width;
  std::optional<Length> min_height;
  std::optional<Length> max_height;
  std::optional<edges::EdgeSpec> margin;
  std::optional<edges::EdgeSpec> padding;
  std::optional<flex::BoxType> type;
  std::optional<flex::FlexDirection> direction;
  std::optional<Length> gap;
  std::optional<flex::AlignItems> align_items;
  std::optional<flex::JustifyContent> justify_content;
  std::optional<grid::TrackSpec> columns;
  std::optional<grid::TrackSpec> rows;
  std::optional<Length> column_gap;
  std::optional<Length> row_gap;
  std::optional<double> flex_grow;
  std::optional<flex::FlexBasis> flex_basis;
  // Unbounded here; layout clamps spans to the grid.
  std::optional<std::uint64_t> column_span;
  std::optional<std::uint64_t> row_span;

  // (column span, row span): the key's value when present and not 0, else 1.
  std::pair<std::uint64_t, std::uint64_t> spans() const;

  friend bool operator==(const OptBox&, const OptBox&) = default;
};

struct BoxSpec {
  Length x;
  Length y;
  Length w;
  Length h;

  friend bool operator==(const BoxSpec&, const BoxSpec&) = default;
};

// ---- Readers (buffered content) ----------------------------------------------

// A mapping of the 23 keys or their sequence form; no key is required.
platform::yaml::Result<OptBox> read_opt_box(platform::yaml::Input in);
// Null gives none.
platform::yaml::Result<std::optional<OptBox>> read_option_opt_box(platform::yaml::Input in);
// A mapping or sequence of `x`, `y`, `w`, `h`, all required.
platform::yaml::Result<BoxSpec> read_box_spec(platform::yaml::Input in);
// Null gives none.
platform::yaml::Result<std::optional<BoxSpec>> read_option_box_spec(platform::yaml::Input in);

}  // namespace vornask::core::geometry::box_model
