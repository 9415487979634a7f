// An item's `box` (every key optional) and the flow body's rectangle (all
// four keys required). No key depends on another: combinations are layout's.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "geometry/edges.hpp"
#include "geometry/flex.hpp"
#include "geometry/grid.hpp"
#include "geometry/length.hpp"

namespace vornask::geometry {

struct OptBox {
  std::optional<Length> x;
  std::optional<Length> y;
  std::optional<Length> w;
  std::optional<Length> h;
  std::optional<Length> min_width;
  std::optional<Length> max_width;
  std::optional<Length> min_height;
  std::optional<Length> max_height;
  std::optional<EdgeSpec> margin;
  std::optional<EdgeSpec> padding;
  std::optional<BoxType> type;
  std::optional<FlexDirection> direction;
  std::optional<Length> gap;
  std::optional<AlignItems> align_items;
  std::optional<JustifyContent> justify_content;
  std::optional<TrackSpec> columns;
  std::optional<TrackSpec> rows;
  std::optional<Length> column_gap;
  std::optional<Length> row_gap;
  std::optional<double> flex_grow;
  std::optional<FlexBasis> flex_basis;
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
}  // namespace vornask::geometry
