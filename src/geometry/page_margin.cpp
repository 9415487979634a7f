/*
 * Reads the page margin from one of three written forms and gives it back as four lengths.
 * read_page_margin chooses by node kind: a number fills the four sides, a mapping goes through the
 * edge reader, and a sequence goes to read_margin_list. All three refuse negative values, with one
 * shared message. The written form is kept, and edges() removes the difference for layout.
 */
#include "geometry/page_margin.hpp"

#include "geometry/read_checked.hpp"
#include "diagnostics/echo.hpp"
#include "platform/yaml/error.hpp"
#include "geometry/readers.hpp"

namespace vornask::geometry {

std::array<Length, 4> PageMargin::edges() const {
  if (const auto* list = std::get_if<List>(&repr)) return *list;
  return std::get<EdgeSpec>(repr).edges();
}

// Compares the written form too: a list and an EdgeSpec holding the same four lengths are
// different alternatives and never equal.
bool PageMargin::is_default() const { return repr == default_repr(); }

namespace {

namespace yaml = platform::yaml;

constexpr std::string_view negative_margin =
    "page margin must not be negative (items reach into the margin with negative coordinates)";

yaml::Result<PageMargin> read_margin_list(yaml::Input in) {
  const std::size_t count = in.node().size();
  List list{};
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Running out is noticed on reaching the gap, so a bad earlier element is reported first:
    // `[10, 20]` fails at i = 2 with count 2.
    if (i == count) return yaml::fail(yaml::invalid_length(count, "an array of length 4"));
    auto l = yaml::Element(in, i).read(&read_length);
    if (!l) return yaml::fail(std::move(l.error()));
    list[i] = *l;
  }
  // Signs are tested after four lengths are read and before the surplus check, so `[-1, 0, 0, 0,
  // 5]` is refused as negative, not as too long.
  for (const auto& l : list) {
    if (l.value < 0) return yaml::fail(std::string(negative_margin));
  }
  // Surplus elements are not read as lengths.
  if (count > list.size()) return yaml::fail(yaml::invalid_length(count, "sequence of 4 elements"));
  return PageMargin{list};
}

}  // namespace

yaml::Result<PageMargin> read_page_margin(yaml::Input in) {
  const yaml::Node& n = in.node();
  if (!n.tagged()) {
    switch (n.kind()) {
      case yaml::Kind::UInt:
      case yaml::Kind::NegInt:
      case yaml::Kind::Float: {
        // Tested before all_sides, so negative infinity gets this message and not the one about
        // finite values.
        if (n.number() < 0) return yaml::fail(std::string(negative_margin));
        return lift(all_sides(n.number()), [](EdgeSpec s) { return PageMargin{s}; });
      }
      case yaml::Kind::String:
        return yaml::fail(
            "page margin takes a number (all sides), a { top/right/bottom/left } mapping, or a [top, right, bottom, "
            "left] array, got string `" +
            diagnostics::sanitize_marked(n.text(), 32) + "`");
      case yaml::Kind::Mapping: {
        auto spec = read_edge_map(in);
        if (!spec) return yaml::fail(std::move(spec.error()));
        // The auto test comes first.
        if (spec->any_auto()) return yaml::fail("page margin must not be `auto` (auto is a flex-margin concept)");
        if (spec->any_negative()) return yaml::fail(std::string(negative_margin));
        return PageMargin{*spec};
      }
      case yaml::Kind::Sequence: return read_margin_list(in);
      default: break;
    }
  }
  // Tagged nodes and the remaining kinds, such as null, end up here.
  return yaml::fail(yaml::invalid_type(
      yaml::describe(n),
      "a number (all sides), a { top/right/bottom/left } mapping, or a [top, right, bottom, left] array"));
}

}  // namespace vornask::geometry
