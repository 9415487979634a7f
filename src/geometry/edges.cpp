/*
 * Reads four-sided spacing and answers questions about it. Item margins enter through
 * read_edge_spec, and padding takes the same route with two more refusals. A bare number fills the
 * four sides through all_sides; a mapping goes to read_edge_map, which hands its side values to
 * read_edge_value. The page margin reader reuses all_sides and read_edge_map.
 */
#include "geometry/edges.hpp"

#include "geometry/read_checked.hpp"
#include "geometry/scan.hpp"
#include "geometry/read_sides.hpp"
#include "diagnostics/echo.hpp"
#include "platform/yaml/error.hpp"
#include "geometry/readers.hpp"

namespace vornask::geometry {

// `{ left: auto }` gives four zeros here; auto_sides() is what tells that auto side from an unset
// one.
std::array<Length, 4> EdgeSpec::edges() const {
  std::array<Length, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) {
    out[i] = (sides[i] && !sides[i]->is_auto()) ? sides[i]->length : Length::pt(0);
  }
  return out;
}

std::array<bool, 4> EdgeSpec::auto_sides() const {
  std::array<bool, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) out[i] = sides[i] && sides[i]->is_auto();
  return out;
}

bool EdgeSpec::any_negative() const {
  for (const auto& side : sides) {
    // An auto side holds a default length, so it is skipped before the value is looked at.
    if (side && !side->is_auto() && side->length.value < 0) return true;
  }
  return false;
}

bool EdgeSpec::any_auto() const {
  for (const auto& side : sides) {
    if (side && side->is_auto()) return true;
  }
  return false;
}

std::expected<EdgeSpec, std::string> all_sides(double points) {
  // The qualifier is needed because the parameter `points` hides the function of that name.
  auto side = geometry::points(points);
  if (!side) return std::unexpected(std::move(side.error()));
  const EdgeValue v = EdgeValue::of(*side);
  return EdgeSpec{{v, v, v, v}, EdgeForm::Uniform};
}

namespace {

namespace yaml = platform::yaml;

}  // namespace

// Tagged nodes skip both branches and end in the type refusal.
yaml::Result<EdgeValue> read_edge_value(yaml::Input in) {
  const yaml::Node& n = in.node();
  if (!n.tagged() && n.is_number()) return lift(points(n.number()), &EdgeValue::of);
  if (!n.tagged() && n.kind() == yaml::Kind::String) {
    // The match ignores surrounding white space but not case: `Auto` goes on to the length grammar
    // and is refused there.
    if (trim_white_space(n.text()) == "auto") return EdgeValue::auto_();
    auto l = parse_length_text(n.text());
    if (!l) return yaml::fail(l.error() + " (margins also accept `auto`)");
    return EdgeValue::of(*l);
  }
  return yaml::fail(
      yaml::invalid_type(yaml::describe(n), "a length (number or %/pt/mm/cm/in string) or `auto`"));
}

yaml::Result<EdgeSpec> read_edge_map(yaml::Input in) {
  auto sides = read_per_side<EdgeValue>(
      in, yaml::option(&read_edge_value), [](const yaml::Entry& entry, std::string_view key) {
        return entry.key_error(yaml::unknown_field(key, side_keys));
      });
  if (!sides) return yaml::fail(std::move(sides.error()));
  // PerSide is set even when the four sides are equal, so `{ top: 5, right: 5, bottom: 5, left: 5
  // }` differs from a plain 5.
  return EdgeSpec{*sides, EdgeForm::PerSide};
}

yaml::Result<EdgeSpec> read_edge_spec(yaml::Input in) {
  const yaml::Node& n = in.node();
  if (!n.tagged()) {
    if (n.is_number()) return lift(all_sides(n.number()));
    // A string is refused for the whole spacing even when it is a valid length: `margin: 10mm`
    // fails, while `margin: { top: 10mm }` passes.
    if (n.kind() == yaml::Kind::String) {
      return yaml::fail(
          "margin/padding take a number (all sides) or a { top/right/bottom/left } mapping (`margin: { left: auto }` "
          "for auto margins), got string `" +
          diagnostics::sanitize_marked(n.text(), 32) + "`");
    }
    if (n.kind() == yaml::Kind::Mapping) return read_edge_map(in);
  }
  return yaml::fail(
      yaml::invalid_type(yaml::describe(n), "a number (all sides) or a { top/right/bottom/left } mapping"));
}

// Negative and auto sides are legal in an EdgeSpec, so they are refused here, after the shared
// read has succeeded.
yaml::Result<EdgeSpec> read_padding(yaml::Input in) {
  auto spec = read_edge_spec(in);
  if (!spec) return yaml::fail(std::move(spec.error()));
  // Every side is tested for a negative length before any for auto.
  if (spec->any_negative()) return yaml::fail("padding must not be negative (use margin for negative offsets)");
  if (spec->any_auto()) return yaml::fail("padding must not be `auto` (auto is a margin concept)");
  return *spec;
}

}  // namespace vornask::geometry
