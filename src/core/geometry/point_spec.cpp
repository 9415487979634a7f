/*
 * Decides whether the given fields describe a coordinate pair or an anchor to an item, and
 * otherwise names the problem.
 */
#include "core/geometry/point_spec.hpp"

namespace vornask::core::geometry::point_spec {

std::expected<PointSpec, std::string> choose_form(PointFields fields) {
  const bool has_x = fields.x.has_value();
  const bool has_y = fields.y.has_value();
  const bool anchored = fields.item || fields.edge || fields.offset;
  // Tested before the missing-field cases, so `x` with `edge` reports the mix and not a missing
  // `y`.
  if ((has_x || has_y) && anchored) return std::unexpected("an endpoint is either `x`/`y` or `item`, not both");
  if (has_x && has_y) return Coordinates{*fields.x, *fields.y};
  if (has_x) return std::unexpected("missing field `y`");
  if (has_y) return std::unexpected("missing field `x`");
  if (fields.item) return Anchor{std::move(*fields.item), fields.edge, fields.offset};
  // Only `edge` or `offset` is set here, and neither stands without an item.
  if (anchored) return std::unexpected("missing field `item`");
  return std::unexpected("an endpoint needs either `x` and `y` or `item`");
}

}  // namespace vornask::core::geometry::point_spec
