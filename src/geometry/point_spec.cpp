/*
 * Turns an endpoint written in YAML into either plain coordinates or an anchor on another item.
 * read_point_spec first reads the keys as independent optional fields, so reading alone accepts a
 * mixture of both forms. read_then then hands the fields to choose_form, which settles on one form
 * or refuses with a message that becomes the reading failure.
 */
#include "geometry/point_spec.hpp"

#include "geometry/read_checked.hpp"
#include "platform/yaml/choice.hpp"
#include "platform/yaml/record.hpp"
#include "geometry/readers.hpp"

namespace vornask::geometry {

std::expected<PointSpec, std::string> choose_form(PointFields fields) {
  const bool has_x = fields.x.has_value();
  const bool has_y = fields.y.has_value();
  // An edge or offset without `item` counts too, so `x` with `edge` is refused as a mixture, while
  // `edge` alone gets past the coordinate tests and reports the missing `item`.
  const bool anchored = fields.item || fields.edge || fields.offset;
  if ((has_x || has_y) && anchored) return std::unexpected("an endpoint is either `x`/`y` or `item`, not both");
  if (has_x && has_y) return Coordinates{*fields.x, *fields.y};
  if (has_x) return std::unexpected("missing field `y`");
  if (has_y) return std::unexpected("missing field `x`");
  if (fields.item) return Anchor{std::move(*fields.item), fields.edge, fields.offset};
  if (anchored) return std::unexpected("missing field `item`");
  return std::unexpected("an endpoint needs either `x` and `y` or `item`");
}

namespace {

namespace yaml = platform::yaml;

constexpr auto anchor_offset = yaml::record<AnchorOffset>("AnchorOffset",
                                                          yaml::defaulted("x", &AnchorOffset::x, yaml::f64),
                                                          yaml::defaulted("y", &AnchorOffset::y, yaml::f64));

constexpr auto point_fields = yaml::record<PointFields>(
    "PointFields", yaml::optional("x", &PointFields::x, &read_length),
    yaml::optional("y", &PointFields::y, &read_length), yaml::optional("item", &PointFields::item, yaml::text),
    yaml::optional("edge", &PointFields::edge, yaml::Keywords<AnchorEdge, 5>{anchor_edge_keywords}),
    yaml::optional("offset", &PointFields::offset, anchor_offset));

}  // namespace

yaml::Result<PointSpec> read_point_spec(yaml::Input in) { return read_then(in, point_fields, &choose_form); }

}  // namespace vornask::geometry
