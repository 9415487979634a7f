// The geometry readers on YAML text, on the paths they are used on.
#include <gtest/gtest.h>

#include <string>

#include "geometry/box_model.hpp"
#include "geometry/page.hpp"
#include "geometry/point_spec.hpp"
#include "support/yaml_read.hpp"
#include "geometry/readers.hpp"

namespace {

using namespace vornask;
using geometry::OptBox;
using geometry::Length;
using geometry::PhysicalUnit;
using vornask::testing::message_of;
using vornask::testing::Path;
using vornask::testing::read_yaml;

// The refusal for a value that is neither number nor text. Text that fails to parse keeps the more
// exact message of the length parser.
const std::string kLengthRepr = "data did not match any variant of untagged enum LengthRepr";
const std::string kLengthTail = ": expected a number (pt) or a `%`/`pt`/`mm`/`cm`/`in`/`em`/`rem` suffixed string";

TEST(ReadLength, SameOnBothPaths) {
  // A bare number means points, while text needs a unit. The quoted `'12 pt '` shows that blanks
  // inside the quotes are trimmed as well.
  const std::pair<std::string, Length> accepted[] = {
      {"12", Length::pt(12)},           {"-2.5", Length::pt(-2.5)},  {"12pt", Length::pt(12)},
      {"'12 pt '", Length::pt(12)},     {"25.4mm", Length::physical(25.4, PhysicalUnit::Mm)},
      {"\"\u300050%\"", Length::percent(50)},
  };
  // Quoting decides the outcome: 12 is a number and reads as 12pt, but '12' is text without a unit
  // and is refused. Null, an empty document, booleans, lists and maps share the one message for a
  // value of the wrong kind.
  const std::pair<std::string, std::string> refused[] = {
      {"'12'", "invalid length `12`" + kLengthTail},
      {"12PT", "invalid length `12PT`" + kLengthTail},
      {"abc pt", "invalid length number `abc `"},
      {"1e308in", "length value inf is not finite"},
      {"true", kLengthRepr},
      {"~", kLengthRepr},
      {"", kLengthRepr},
      {"[1]", kLengthRepr},
      {"{a: 1}", kLengthRepr},
  };
  // The same tables run on both paths, so a length reads alike and fails with the same words
  // whether it comes straight from the stream or from buffered content.
  for (Path path : {Path::stream, Path::buffer}) {
    for (const auto& [text, want] : accepted) {
      auto got = read_yaml(text, &geometry::read_length, path);
      ASSERT_TRUE(got.has_value()) << text << " on " << path_name(path) << ": " << got.error().message();
      EXPECT_EQ(*got, want) << text;
    }
    for (const auto& [text, message] : refused) {
      EXPECT_EQ(message_of(read_yaml(text, &geometry::read_length, path)), message) << text << " on " << path_name(path);
    }
    EXPECT_EQ(message_of(read_yaml("false", &geometry::read_length, path)), kLengthRepr);
  }
}

// Box keys are read from buffered content.
OptBox box(std::string_view text) {
  auto got = read_yaml(text, &geometry::read_opt_box, Path::buffer);
  EXPECT_TRUE(got.has_value()) << text << ": " << message_of(got);
  // After a failed read the caller gets an empty box, so the failure is already reported with its
  // text when a later comparison misses its value.
  return got.value_or(OptBox{});
}

// Gives the message alone, for the tables of refusals. It uses the same reader and path as box, so
// a text accepted there and one refused here have taken the same road.
std::string box_error(std::string_view text) {
  return message_of(read_yaml(text, &geometry::read_opt_box, Path::buffer));
}

TEST(ReadEdgeSpec, UniformAndPerSide) {
  using geometry::EdgeForm;
  using geometry::EdgeValue;
  auto m = box("margin: 10").margin.value();
  EXPECT_EQ(m.form, EdgeForm::Uniform);
  // A single number fills the four sides. The arrays here run top, right, bottom, left, which is
  // the order the indexes below rely on.
  EXPECT_EQ(m.edges(), (std::array<Length, 4>{Length::pt(10), Length::pt(10), Length::pt(10), Length::pt(10)}));
  EXPECT_EQ(box("margin: -4.5").margin->sides[0], EdgeValue::of(Length::pt(-4.5)));

  auto per = box("margin: {left: auto, right: auto}").margin.value();
  EXPECT_EQ(per.form, EdgeForm::PerSide);
  // With left and right set to auto, the flags stand at index 3 and index 1.
  EXPECT_EQ(per.auto_sides(), (std::array<bool, 4>{false, true, false, true}));
  // edges() gives 0pt both for an auto side and for one that was not written. To tell them apart,
  // ask auto_sides() or look at the optional in sides, which is empty for the unwritten top.
  EXPECT_EQ(per.edges(), (std::array<Length, 4>{Length::pt(0), Length::pt(0), Length::pt(0), Length::pt(0)}));
  EXPECT_FALSE(per.sides[0].has_value());

  // A null side counts as not written: bottom has no value in sides and 0pt in edges(), just like
  // right, which is missing from the text.
  auto units = box("margin: {top: 5%, left: 2em, bottom: ~}").margin.value();
  EXPECT_EQ(units.edges(), (std::array<Length, 4>{Length::percent(5), Length::pt(0), Length::pt(0), Length::em(2)}));
  EXPECT_FALSE(units.sides[2].has_value());
  EXPECT_EQ(box("margin: {top: ' auto '}").margin->sides[0], EdgeValue::auto_());
  // An empty mapping is still a margin, in per-side form with no side set. A null margin is no
  // margin at all, as the next check shows.
  EXPECT_EQ(box("margin: {}").margin, (geometry::EdgeSpec{{}, EdgeForm::PerSide}));
  EXPECT_FALSE(box("margin: ~").margin.has_value());
}

TEST(ReadEdgeSpec, Refusals) {
  // Text is refused for the whole margin even where it would be a valid length: `10mm` fails here,
  // though a side inside the mapping may be 5% or 2em. The message points to the mapping form and
  // echoes the text.
  const std::string str = "margin/padding take a number (all sides) or a { top/right/bottom/left } mapping "
                          "(`margin: { left: auto }` for auto margins), got string `";
  const std::string kind = ", expected a number (all sides) or a { top/right/bottom/left } mapping";
  const std::string side_kind = ", expected a length (number or %/pt/mm/cm/in string) or `auto`";
  const std::string unknown = "`, expected one of `top`, `right`, `bottom`, `left`";
  // The echo is cleaned and clipped as for lengths: 36 characters are cut to 26 letters and 6
  // digits plus an ellipsis, and the tab and U+202E vanish from `abc`. Side names and `auto` are
  // matched by case, so `Top` is an unknown field and `Auto` is taken as a bad length.
  const std::pair<std::string, std::string> cases[] = {
      {"margin: 10mm", str + "10mm`"},
      {"margin: '10'", str + "10`"},
      {"margin: auto", str + "auto`"},
      {"margin: 'abcdefghijklmnopqrstuvwxyz0123456789'", str + "abcdefghijklmnopqrstuvwxyz012345\u2026`"},
      {"margin: \"a\\tb\\u202ec\"", str + "abc`"},
      {"margin: [1, 2, 3, 4]", "invalid type: sequence" + kind},
      {"margin: true", "invalid type: boolean `true`" + kind},
      {"margin: {x: 1}", "unknown field `x" + unknown},
      {"margin: {Top: 1}", "unknown field `Top" + unknown},
      {"margin: {top: Auto}", "invalid length `Auto`" + kLengthTail + " (margins also accept `auto`)"},
      {"margin: {top: '5'}", "invalid length `5`" + kLengthTail + " (margins also accept `auto`)"},
      {"margin: {top: true}", "invalid type: boolean `true`" + side_kind},
      {"margin: {top: [1]}", "invalid type: sequence" + side_kind},
      {"margin: {top: {a: 1}}", "invalid type: map" + side_kind},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(box_error(text), message) << text;
}

// Padding has the same two forms as margin but adds two rules of its own, and their order shows in
// the message when both are broken.
TEST(ReadPadding, NegativeBeforeAuto) {
  const std::string negative = "padding must not be negative (use margin for negative offsets)";
  const std::string automatic = "padding must not be `auto` (auto is a margin concept)";
  // In `{left: auto, top: -1}` auto is written first, yet the negative side is reported, so the
  // sign of the sides is judged before auto, whatever the order in the text. A plain `padding:
  // auto` reaches neither rule, because text for the whole value is refused earlier.
  const std::pair<std::string, std::string> cases[] = {
      {"padding: -1", negative},
      {"padding: {bottom: -2mm}", negative},
      {"padding: {left: auto}", automatic},
      {"padding: {left: auto, top: -1}", negative},
      {"padding: auto", "margin/padding take a number (all sides) or a { top/right/bottom/left } mapping "
                        "(`margin: { left: auto }` for auto margins), got string `auto`"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(box_error(text), message) << text;
  // Negative zero is not below zero, so the sign rule lets it pass.
  EXPECT_EQ(box("padding: -0.0").padding->form, geometry::EdgeForm::Uniform);
  EXPECT_EQ(box("padding: {top: 50%}").padding->sides[0], geometry::EdgeValue::of(Length::percent(50)));
  EXPECT_FALSE(box("padding: ~").padding.has_value());
}

TEST(ReadFlexKeys, KeywordsAndBasis) {
  using namespace vornask::geometry;
  EXPECT_EQ(box("direction: row").direction, FlexDirection::row);
  // A keyword may also be written as a map with that keyword as its single key and null or an
  // empty map as its value. The refusals below show that another value, such as 1, or a map
  // without a key fails.
  EXPECT_EQ(box("alignItems: {center: null}").align_items, AlignItems::center);
  EXPECT_EQ(box("alignItems: {center: {}}").align_items, AlignItems::center);
  EXPECT_EQ(box("type: grid").type, BoxType::grid);
  EXPECT_EQ(box("justifyContent: space_evenly").justify_content, JustifyContent::space_evenly);
  EXPECT_EQ(box("flexBasis: content").flex_basis, FlexBasis::Content);
  EXPECT_EQ(box("flexBasis: ' content '").flex_basis, FlexBasis::Content);
  // Zero is matched by value and not by spelling, so the integer, the float and negative zero give
  // the same basis.
  for (const char* zero : {"flexBasis: 0", "flexBasis: 0.0", "flexBasis: -0.0"}) {
    EXPECT_EQ(box(zero).flex_basis, FlexBasis::Zero) << zero;
  }
  // flexBasis takes the number 0 but not the text '0', and a number other than 0 gets a hint to
  // use `w`, which text does not get. Values that are neither number nor text, such as true or
  // [0], fall to the shared BasisRepr message.
  const std::pair<std::string, std::string> cases[] = {
      {"direction: Row", "unknown variant `Row`, expected `column` or `row`"},
      {"direction: 1", "invalid type: integer `1`, expected string or map"},
      {"type: Flex", "unknown variant `Flex`, expected `flex` or `grid`"},
      {"alignItems: {center: 1}", "invalid type: integer `1`, expected unit"},
      {"alignItems: {}", "invalid value: map, expected map with a single key"},
      {"alignItems: left", "unknown variant `left`, expected one of `stretch`, `start`, `center`, `end`, `baseline`"},
      {"justifyContent: space-between", "unknown variant `space-between`, expected one of `start`, `center`, `end`, "
                                        "`space_between`, `space_around`, `space_evenly`"},
      {"flexBasis: '0'", "invalid `flexBasis` `0`: expected `content` or 0"},
      {"flexBasis: 12", "invalid `flexBasis` 12: expected `content` or 0 (use `w` for a fixed width)"},
      {"flexBasis: 10pt", "invalid `flexBasis` `10pt`: expected `content` or 0"},
      {"flexBasis: true", "data did not match any variant of untagged enum BasisRepr"},
      {"flexBasis: [0]", "data did not match any variant of untagged enum BasisRepr"},
      {"flexGrow: true", "invalid type: boolean `true`, expected f64"},
      {"flexGrow: '1'", "invalid type: string \"1\", expected f64"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(box_error(text), message) << text;
  // An integer is widened to a double, but text is not converted: '1' is refused above. The sign
  // is not checked by this reader, so -2 comes through as it is.
  EXPECT_EQ(box("flexGrow: 1").flex_grow, 1.0);
  EXPECT_EQ(box("flexGrow: -2").flex_grow, -2.0);
}

TEST(ReadTrackSpec, CountsAndTrackLists) {
  using geometry::GridTrack;
  using geometry::TrackSpec;
  // A whole number is a track count, and 0 is accepted as one.
  EXPECT_EQ(box("columns: 3").columns, (TrackSpec{3u}));
  EXPECT_EQ(box("rows: 0").rows, (TrackSpec{0u}));
  // The largest 64-bit count must survive exactly. Passing it through a double would round it to
  // 2^64, which no longer fits.
  EXPECT_EQ(box("columns: 18446744073709551615").columns, (TrackSpec{UINT64_MAX}));
  // An empty list stays a list of no tracks and is not turned into the count 0.
  EXPECT_EQ(box("columns: []").columns, (TrackSpec{TrackSpec::Tracks{}}));
  // Inside a list a bare number is a size in points and no longer a count, and it may be negative:
  // -10 gives -10pt. `fr` text becomes a weight, with or without a blank before the suffix.
  EXPECT_EQ(box("columns: [100, '30%', auto, 1fr, '2.5 fr', -10]").columns,
            (TrackSpec{TrackSpec::Tracks{GridTrack::of(Length::pt(100)), GridTrack::of(Length::percent(30)),
                                         GridTrack::auto_(), GridTrack::weight(1), GridTrack::weight(2.5),
                                         GridTrack::of(Length::pt(-10))}}));
  const std::string track_repr = "data did not match any variant of untagged enum TrackRepr";
  // A count must be written as an integer: 2.0 is refused although its value is whole, and the
  // message prints it as 2. In `[-1fr, x]` the weight is reported and not the unreadable x, so the
  // earlier element decides. Text without a unit, such as '100', gets the same refusal as any
  // other length.
  const std::pair<std::string, std::string> cases[] = {
      {"columns: -2", "track count must not be negative"},
      {"columns: 2.0", "track count must be a whole number, got 2 (use a sequence for sized tracks)"},
      {"columns: '3'", "columns/rows take a track count or a sequence of track sizes (e.g. [\"1fr\", \"30%\", 100]), "
                       "got string `3`"},
      {"columns: true", "invalid type: boolean `true`, expected a track count (number) or a track-size sequence"},
      {"rows: {a: 1}", "invalid type: map, expected a track count (number) or a track-size sequence"},
      {"columns: [1fr, true]", track_repr},
      {"columns: [~]", track_repr},
      {"columns: [[1]]", track_repr},
      {"columns: [-1fr, x]", "`fr` weight must not be negative, got -1"},
      {"columns: [1fr, '100']", "invalid length `100`" + kLengthTail},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(box_error(text), message) << text;
}

TEST(ReadOptBox, RecordForms) {
  const OptBox xy = box("{x: 10, y: 20}");
  EXPECT_EQ(xy.x, Length::pt(10));
  EXPECT_EQ(xy.y, Length::pt(20));
  EXPECT_FALSE(xy.w.has_value());
  EXPECT_EQ(box("{}"), OptBox{});
  // Null leaves the field empty, as if the key were not there, so x stays unset while w is read.
  const OptBox nulled = box("{x: null, w: 100}");
  EXPECT_FALSE(nulled.x.has_value());
  EXPECT_EQ(nulled.w, Length::pt(100));
  // A list fills the fields in their declared order, here x, y, w, h, and a short list leaves the
  // later ones empty. Moving a field in the struct's reading order would therefore change what
  // such a list means.
  const OptBox seq = box("[10, 20, 100, 50]");
  EXPECT_EQ(seq.h, Length::pt(50));
  EXPECT_FALSE(seq.min_width.has_value());
  const OptBox grid = box("{columns: 3, columnSpan: 3, rowSpan: 2}");
  // The pair is columns first, then rows.
  EXPECT_EQ(grid.spans(), (std::pair<std::uint64_t, std::uint64_t>{3, 2}));
  EXPECT_EQ(box("{columnSpan: 1000}").spans().first, 1000u);

  // The 23 keys in the order the message names them. A key that is added, renamed or moved has to
  // be changed here too, together with the element count expected below.
  const std::string all_keys =
      "one of `x`, `y`, `w`, `h`, `minWidth`, `maxWidth`, `minHeight`, `maxHeight`, `margin`, `padding`, `type`, "
      "`direction`, `gap`, `alignItems`, `justifyContent`, `columns`, `rows`, `columnGap`, `rowGap`, `flexGrow`, "
      "`flexBasis`, `columnSpan`, `rowSpan`";
  // Builds a list of 24 nulls, one more than there are fields. A null is a valid empty field, so
  // nothing but the length of the list can be at fault.
  std::string seq24 = "[";
  for (int i = 0; i < 24; ++i) seq24 += i ? ", ~" : "~";
  seq24 += "]";
  // A negative span is an invalid value, since it is an integer out of range, while 1.5 and '2'
  // are invalid types. A null document is refused too, although null is welcome for a single
  // field.
  const std::pair<std::string, std::string> cases[] = {
      {"{X: 10}", "unknown field `X`, expected " + all_keys},
      {"5", "invalid type: integer `5`, expected struct OptBox"},
      {"hello", "invalid type: string \"hello\", expected struct OptBox"},
      {"~", "invalid type: unit value, expected struct OptBox"},
      {seq24, "invalid length 24, expected 23 elements in sequence"},
      {"{columnSpan: -1}", "invalid value: integer `-1`, expected usize"},
      {"{rowSpan: 1.5}", "invalid type: floating point `1.5`, expected usize"},
      {"{rowSpan: '2'}", "invalid type: string \"2\", expected usize"},
      // The first failing key decides.
      {"{w: true, X: 1, padding: -1}", kLengthRepr},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(box_error(text), message) << text;
}

TEST(ReadBoxSpec, AllFourRequired) {
  using geometry::BoxSpec;
  // Same path as for OptBox, but the target has four required lengths in place of optional ones.
  auto read = [](std::string_view text) { return read_yaml(text, &geometry::read_box_spec, Path::buffer); };
  EXPECT_EQ(read("{x: 0, y: 0, w: 100, h: 50mm}").value(),
            (BoxSpec{Length::pt(0), Length::pt(0), Length::pt(100), Length::physical(50, PhysicalUnit::Mm)}));
  EXPECT_EQ(read("[1, 2, 3, 4]").value(), (BoxSpec{Length::pt(1), Length::pt(2), Length::pt(3), Length::pt(4)}));
  // With several fields absent, the first in declared order is named, so `{}` reports `x`. A null
  // does not count as absent here: it is read as a length and fails as one, unlike in OptBox. Too
  // few and too many elements give different messages.
  const std::pair<std::string, std::string> cases[] = {
      {"{x: 0, y: 0, w: 100}", "missing field `h`"},
      {"{}", "missing field `x`"},
      {"{x: 0, y: 0, w: 100, h: 50, z: 1}", "unknown field `z`, expected one of `x`, `y`, `w`, `h`"},
      {"{x: ~, y: 0, w: 1, h: 1}", kLengthRepr},
      {"[0, 0, 100]", "invalid length 3, expected struct BoxSpec with 4 elements"},
      {"[0, 0, 100, 50, 7]", "invalid length 5, expected 4 elements in sequence"},
      {"5", "invalid type: integer `5`, expected struct BoxSpec"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(message_of(read(text)), message) << text;
}

TEST(ReadPointSpec, CoordinatesOrAnchor) {
  using namespace vornask::geometry;
  // The result holds one of two alternatives, Coordinates or Anchor, and which one depends on the
  // fields that are present.
  auto read = [](std::string_view text) { return read_yaml(text, &read_point_spec, Path::buffer); };
  EXPECT_EQ(read("{x: 10, y: 20mm}").value(),
            PointSpec(Coordinates{Length::pt(10), Length::physical(20, PhysicalUnit::Mm)}));
  // The list form starts with x and y, so two elements are enough for coordinates.
  EXPECT_EQ(read("[10, 20]").value(), PointSpec(Coordinates{Length::pt(10), Length::pt(20)}));
  EXPECT_EQ(read("{item: logo}").value(), PointSpec(Anchor{"logo", std::nullopt, std::nullopt}));
  // An empty item name still counts as present and makes an anchor. The null offset reads as no
  // offset.
  EXPECT_EQ(read("{item: '', offset: ~}").value(), PointSpec(Anchor{"", std::nullopt, std::nullopt}));
  // An offset given as a map may leave out a coordinate, which then is 0: `{y: 4}` becomes (0, 4).
  EXPECT_EQ(read("{item: logo, edge: bottom, offset: {y: 4}}").value(),
            PointSpec(Anchor{"logo", AnchorEdge::bottom, AnchorOffset{0, 4}}));
  EXPECT_EQ(read("{item: logo, offset: [1, 2]}").value(), PointSpec(Anchor{"logo", std::nullopt, AnchorOffset{1, 2}}));
  const std::string not_both = "an endpoint is either `x`/`y` or `item`, not both";
  const std::string needs = "an endpoint needs either `x` and `y` or `item`";
  // Mixing the two groups is reported before a missing field: `{y: 5, edge: top}` lacks both x and
  // item, yet the answer is that they cannot be combined. An edge or offset alone asks for `item`.
  // Nulls count as absent, so `{x: null, y: null}` fails like `{}`. Offsets are plain numbers,
  // hence `3pt` is refused there though it is fine for x. A surplus element is reported even when
  // the first five already mix both groups.
  const std::pair<std::string, std::string> cases[] = {
      {"{x: 10, item: logo}", not_both},
      {"{y: 5, edge: top}", not_both},
      {"{x: 10}", "missing field `y`"},
      {"{y: 10}", "missing field `x`"},
      {"{edge: top}", "missing field `item`"},
      {"{offset: {x: 1}}", "missing field `item`"},
      {"{}", needs},
      {"{x: null, y: null}", needs},
      {"{item: logo, edge: Top}", "unknown variant `Top`, expected one of `top`, `right`, `bottom`, `left`, `center`"},
      {"{item: logo, edge: 2}", "invalid type: integer `2`, expected string or map"},
      {"{item: logo, edge: {top: null, left: null}}", "invalid value: map, expected map with a single key"},
      {"{item: logo, offset: {z: 1}}", "unknown field `z`, expected `x` or `y`"},
      {"{item: logo, offset: {x: 3pt}}", "invalid type: string \"3pt\", expected f64"},
      {"{item: logo, offset: {x: null}}", "invalid type: unit value, expected f64"},
      {"{item: logo, offset: [1, 2, 3]}", "invalid length 3, expected 2 elements in sequence"},
      {"{item: logo, offset: 5}", "invalid type: integer `5`, expected struct AnchorOffset"},
      {"{item: 12}", "invalid type: integer `12`, expected a string"},
      {"{x: 1, y: 2, z: 3}", "unknown field `z`, expected one of `x`, `y`, `item`, `edge`, `offset`"},
      {"[1, 2, logo, top, ~, 6]", "invalid length 6, expected 5 elements in sequence"},
      {"5", "invalid type: integer `5`, expected struct PointFields"},
      {"~", "invalid type: unit value, expected struct PointFields"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(message_of(read(text)), message) << text;
}

// The page is read on the stream.
auto page(std::string_view text) { return read_yaml(text, &geometry::read_page_spec, Path::stream); }

TEST(ReadPageMargin, Forms) {
  using geometry::PageMargin;
  // Unwraps the margin of a page. A failed read is reported with its text and yields a default
  // PageMargin, so the checks that follow can still run.
  auto margin = [](std::string_view text) {
    auto got = page(text);
    EXPECT_TRUE(got.has_value()) << text << ": " << message_of(got);
    return got ? got->margin : PageMargin{};
  };
  const auto uniform = margin("margin: 36");
  EXPECT_EQ(uniform.edges(), (std::array<Length, 4>{Length::pt(36), Length::pt(36), Length::pt(36), Length::pt(36)}));
  EXPECT_EQ(std::get<geometry::EdgeSpec>(uniform.repr).form, geometry::EdgeForm::Uniform);
  EXPECT_EQ(margin("margin: 0").edges()[0], Length::pt(0));
  // Negative zero passes the sign rule and compares equal to 0pt.
  EXPECT_EQ(margin("margin: -0.0").edges()[0], Length::pt(0));
  EXPECT_EQ(margin("margin: {top: 20mm, left: 10%}").edges(),
            (std::array<Length, 4>{Length::physical(20, PhysicalUnit::Mm), Length::pt(0), Length::pt(0),
                                   Length::percent(10)}));
  EXPECT_EQ(margin("margin: {}").edges(), (std::array<Length, 4>{Length::pt(0), Length::pt(0), Length::pt(0), Length::pt(0)}));
  // The page takes a list of four lengths in the order top, right, bottom, left, a form that box
  // margins refuse. The value remembers that it came from a list, which matters for is_default.
  const auto list = margin("margin: [10, 20mm, 5%, 1em]");
  EXPECT_TRUE(std::holds_alternative<geometry::List>(list.repr));
  EXPECT_EQ(list.edges(), (std::array<Length, 4>{Length::pt(10), Length::physical(20, PhysicalUnit::Mm),
                                                 Length::percent(5), Length::em(1)}));
  // The default is a uniform 25, and the form counts as well as the numbers: a mapping or a list
  // with four times 25 has the same edges but is not the default.
  EXPECT_TRUE(margin("margin: 25").is_default());
  EXPECT_TRUE(margin("{}").is_default());
  EXPECT_FALSE(margin("margin: {top: 25, right: 25, bottom: 25, left: 25}").is_default());
  EXPECT_FALSE(margin("margin: [25, 25, 25, 25]").is_default());
}

TEST(ReadPageMargin, Refusals) {
  const std::string negative = "page margin must not be negative (items reach into the margin with negative coordinates)";
  const std::string automatic = "page margin must not be `auto` (auto is a flex-margin concept)";
  const std::string str = "page margin takes a number (all sides), a { top/right/bottom/left } mapping, or a "
                          "[top, right, bottom, left] array, got string `";
  const std::string kind = ", expected a number (all sides), a { top/right/bottom/left } mapping, or a "
                           "[top, right, bottom, left] array";
  // Here auto is judged before the sign, the reverse of padding: `{top: -1, left: auto}` reports
  // auto. In a list, auto is read as an ordinary length and fails as one. A negative element is
  // reported before the list's excess length or a bad fifth element. Null is refused, whereas a
  // null box margin simply means no margin.
  const std::pair<std::string, std::string> cases[] = {
      {"margin: -1", negative},
      {"margin: -0.5", negative},
      {"margin: 20mm", str + "20mm`"},
      {"margin: '36'", str + "36`"},
      {"margin: auto", str + "auto`"},
      {"margin: ~", "invalid type: unit value" + kind},
      {"margin:", "invalid type: unit value" + kind},
      {"margin: true", "invalid type: boolean `true`" + kind},
      {"margin: !x 5", "invalid type: enum" + kind},
      {"margin: {left: auto}", automatic},
      {"margin: {top: -1mm}", negative},
      {"margin: {top: -1, left: auto}", automatic},
      {"margin: {x: 1}", "unknown field `x`, expected one of `top`, `right`, `bottom`, `left`"},
      {"margin: [10, 20, 30]", "invalid length 3, expected an array of length 4"},
      {"margin: []", "invalid length 0, expected an array of length 4"},
      {"margin: [1, 2, 3, 4, 5]", "invalid length 5, expected sequence of 4 elements"},
      {"margin: [1, 2, 3, -4, x]", negative},
      {"margin: [1, 2, 3, auto]", "invalid length `auto`" + kLengthTail},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(message_of(page(text)), message) << text;
}

TEST(ReadPageSpec, SizesOrientationAndDefaults) {
  using geometry::Orientation;
  using geometry::PageSize;
  using geometry::PageSpec;
  // An empty mapping, an empty document and the defaults written out must give equal pages. A
  // written `~` is different and is refused further down.
  for (const char* text : {"{}", "", "{size: A4, orientation: portrait, margin: 25}"}) {
    auto got = page(text);
    ASSERT_TRUE(got.has_value()) << text << ": " << message_of(got);
    EXPECT_TRUE(got->is_default()) << text;
    EXPECT_EQ(got->dimensions_pt(), (std::pair<double, double>{595.28, 841.89}));
  }
  // A page text with its expected width and height in points, after orientation has been applied.
  struct Dim {
    std::string text;
    double w, h;
  };
  // Landscape swaps the sides of a named size, so A4 becomes 841.89 by 595.28, but a custom size
  // keeps its sides as written. 200in is 200 * 72 = 14400 points, exactly the limit, and passes.
  // An extra `unit` key does not change the numbers, which stay points.
  const Dim dims[] = {
      {"{size: A4, orientation: landscape}", 841.89, 595.28},
      {"{size: Letter, orientation: landscape}", 792, 612},
      {"{size: {w: 100mm, h: 150mm}}", 283.46456692913387, 425.19685039370086},
      {"{size: {w: 100mm, h: 150mm}, orientation: landscape}", 283.46456692913387, 425.19685039370086},
      {"{size: {w: 200in, h: 10in}}", 14400, 720},
      {"{size: {w: 14400, h: 1}}", 14400, 1},
      {"{size: {w: 100, h: 200, unit: mm}}", 100, 200},
      {"{orientation: !landscape }", 841.89, 595.28},
  };
  for (const auto& d : dims) {
    auto got = page(d.text);
    ASSERT_TRUE(got.has_value()) << d.text << ": " << message_of(got);
    EXPECT_EQ(got->dimensions_pt(), (std::pair<double, double>{d.w, d.h})) << d.text;
  }
  // A custom size keeps the units it was written in; the conversion to points takes place in
  // dimensions_pt().
  EXPECT_EQ(std::get<PageSize::Custom>(page("{size: {w: 100mm, h: 1in}}")->size.value),
            (PageSize::Custom{Length::physical(100, PhysicalUnit::Mm), Length::physical(1, PhysicalUnit::In)}));
  // A page whose margin merely equals the default in numbers is not a default page either, since
  // the form of the margin is part of the comparison.
  EXPECT_FALSE(page("{margin: {top: 25, right: 25, bottom: 25, left: 25}}")->is_default());

  const std::string unknown_size = "`: expected A3/A4/A5, B4/B5 (JIS), Letter/Legal/Tabloid, or { w, h } (pt or mm/cm/in)";
  const std::string custom = "custom page size must be absolute (pt or mm/cm/in), positive, and at most 14400pt per side";
  const std::string repr = "data did not match any variant of untagged enum PageSizeRepr";
  const std::string orientation = "`, expected `portrait` or `landscape`";
  // 5080mm equals 200in on paper, but multiplied by the mm factor 2.834645669291339 it lands just
  // above 14400 and is refused. Size names are neither trimmed nor matched without case. A size
  // map lacking a side or holding an unreadable one gets the shared PageSizeRepr message.
  // Orientation is taken by its written text on the stream, so 1, `~` and nothing at all are
  // unknown variants, while `direction: 1` from the buffer is an invalid type.
  const std::pair<std::string, std::string> cases[] = {
      {"~", "invalid type: unit value, expected struct PageSpec"},
      {"[1]", "invalid type: sequence, expected struct PageSpec"},
      {"A4", "invalid type: string \"A4\", expected struct PageSpec"},
      {"{paper: A4}", "unknown field `paper`, expected one of `size`, `orientation`, `margin`"},
      {"{size: a4}", "unknown page size `a4" + unknown_size},
      {"{size: ' A4'}", "unknown page size ` A4" + unknown_size},
      {"{size: B6}", "unknown page size `B6" + unknown_size},
      {"{size: {w: 5080mm, h: 10in}}", custom},
      {"{size: {w: 14400.5, h: 1}}", custom},
      {"{size: {w: 0, h: 100}}", custom},
      {"{size: {w: -10mm, h: 100}}", custom},
      {"{size: {w: 50%, h: 100}}", custom},
      {"{size: {w: 10em, h: 100}}", custom},
      {"{size: {w: 100}}", repr},
      {"{size: {w: abc, h: 100}}", repr},
      {"{size: [100, 200]}", repr},
      {"{size: 4}", repr},
      {"{size: ~}", repr},
      {"{orientation: Landscape}", "unknown variant `Landscape" + orientation},
      {"{orientation: 1}", "unknown variant `1" + orientation},
      {"{orientation: ~}", "unknown variant `~" + orientation},
      {"{orientation: }", "unknown variant `" + orientation},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(message_of(page(text)), message) << text;
}

TEST(ReadPageSpec, FailuresCarryTheirPath) {
  // Reads the page as the value of a key in an outer map, so that the reported path starts at the
  // document's root and not at the page.
  auto in_template = [](std::string_view text) {
    auto doc = vornask::platform::yaml::parse(text);
    EXPECT_TRUE(doc.has_value());
    return vornask::platform::yaml::read_stream(*doc, vornask::platform::yaml::map(&geometry::read_page_spec));
  };
  auto size = in_template("page:\n  size: B6\n");
  ASSERT_FALSE(size.has_value());
  EXPECT_EQ(size.error().path(), "page.size");
  auto side = in_template("page:\n  margin: {top: 1, left: true}\n");
  ASSERT_FALSE(side.has_value());
  // The path goes down to the side that failed, not just to the margin that holds it.
  EXPECT_EQ(side.error().path(), "page.margin.left");
  auto element = in_template("page:\n  margin: [1, 2, x, 4]\n");
  ASSERT_FALSE(element.has_value());
  // List positions in a path count from zero, so the bad third element is [2].
  EXPECT_EQ(element.error().path(), "page.margin[2]");
}

}  // namespace vornask::core
