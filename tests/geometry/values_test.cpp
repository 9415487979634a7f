// Grammars and accessors of the geometry values, without YAML.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/box_model.hpp"
#include "geometry/edges.hpp"
#include "geometry/flex.hpp"
#include "geometry/grid.hpp"
#include "geometry/page.hpp"

namespace {

using namespace vornask;
using geometry::GridTrack;
using geometry::Length;
using geometry::PhysicalUnit;

// Spaces around the text and between the number and fr are dropped, so " 1.5 fr " equals
// weight(1.5). A text with a length unit gives a fixed-length track.
TEST(GridTrackText, AcceptsTracks) {
  const std::pair<std::string, GridTrack> cases[] = {
      {"auto", GridTrack::auto_()},
      {" auto ", GridTrack::auto_()},
      {"1fr", GridTrack::weight(1)},
      {"2.5 fr", GridTrack::weight(2.5)},
      {" 1.5 fr ", GridTrack::weight(1.5)},
      {"30%", GridTrack::of(Length::percent(30))},
      {"10mm", GridTrack::of(Length::physical(10, PhysicalUnit::Mm))},
  };
  for (const auto& [text, want] : cases) {
    auto got = GridTrack::try_from(text);
    // The streamed got.error() is evaluated only when the assertion fails, so it is not called on
    // a result that holds a value. A failure also ends the test before *got is read.
    ASSERT_TRUE(got.has_value()) << text << ": " << got.error();
    EXPECT_EQ(*got, want) << text;
  }
  // Negative zero is not below zero, so it passes the check that refuses -1fr. Its sign survives
  // parsing, and signbit is needed to see it because 0.0 == -0.0.
  auto zero = GridTrack::try_from(std::string("-0fr"));
  ASSERT_TRUE(zero.has_value());
  EXPECT_TRUE(std::signbit(zero->fr));
  // A plain number is read as points and may be negative, unlike an fr weight.
  EXPECT_EQ(GridTrack::try_from(-10.0).value(), GridTrack::of(Length::pt(-10)));
}

TEST(GridTrackText, RefusesTracks) {
  const std::string suffix = ": expected a number (pt) or a `%`/`pt`/`mm`/`cm`/`in`/`em`/`rem` suffixed string";
  // A text ending in lowercase fr is judged as a weight, and the message quotes what stands before
  // fr untrimmed, as in "x ". So infr reports in, while inffr reads as infinity and fails the
  // finite check, as 1e400 does by overflowing a double. Other texts fall through to the length
  // grammar, which refuses a bare 100.
  const std::pair<std::string, std::string> cases[] = {
      {"fr", "invalid `fr` weight ``"},
      {"infr", "invalid `fr` weight `in`"},
      {"x fr", "invalid `fr` weight `x `"},
      {"0x1fr", "invalid `fr` weight `0x1`"},
      {"-1fr", "`fr` weight must not be negative, got -1"},
      {"-0.5fr", "`fr` weight must not be negative, got -0.5"},
      {"inffr", "`fr` weight inf is not finite"},
      {"1e400fr", "`fr` weight inf is not finite"},
      {"NaNfr", "`fr` weight NaN is not finite"},
      {"2FR", "invalid length `2FR`" + suffix},
      {"Auto", "invalid length `Auto`" + suffix},
      {"100", "invalid length `100`" + suffix},
      {"f", "invalid length `f`" + suffix},
  };
  for (const auto& [text, message] : cases) {
    auto got = GridTrack::try_from(text);
    ASSERT_FALSE(got.has_value()) << text;
    EXPECT_EQ(got.error(), message) << text;
  }
}

// Payloads compare by value, so 0 equals -0.0, but a weight does not equal a length with the same
// number. Units are not converted: 10mm and 1cm are the same distance yet unequal.
TEST(GridTrackEquality, ByAlternativeAndPayload) {
  EXPECT_EQ(GridTrack::weight(0), GridTrack::weight(-0.0));
  EXPECT_NE(GridTrack::weight(1), GridTrack::of(Length::pt(1)));
  EXPECT_NE(GridTrack::of(Length::physical(10, PhysicalUnit::Mm)), GridTrack::of(Length::physical(1, PhysicalUnit::Cm)));
}

// Numbers and texts are judged apart: the number 0 is Zero, yet the text " 0 " is refused. Only
// the refusal of a number hints at w.
TEST(FlexBasisForm, NumbersAndTexts) {
  using geometry::NumberOrText;
  using geometry::flex_basis_try_from;
  using geometry::FlexBasis;
  EXPECT_EQ(flex_basis_try_from(NumberOrText{0.0}).value(), FlexBasis::Zero);
  EXPECT_EQ(flex_basis_try_from(NumberOrText{-0.0}).value(), FlexBasis::Zero);
  // U+3000 is the ideographic space, so trimming is not limited to ASCII.
  EXPECT_EQ(flex_basis_try_from(NumberOrText{std::string(" content\u3000")}).value(), FlexBasis::Content);
  EXPECT_EQ(flex_basis_try_from(NumberOrText{12.0}).error(),
            "invalid `flexBasis` 12: expected `content` or 0 (use `w` for a fixed width)");
  EXPECT_EQ(flex_basis_try_from(NumberOrText{0.25}).error(),
            "invalid `flexBasis` 0.25: expected `content` or 0 (use `w` for a fixed width)");
  EXPECT_EQ(flex_basis_try_from(NumberOrText{std::string(" 0 ")}).error(), "invalid `flexBasis` `0`: expected `content` or 0");
  EXPECT_EQ(flex_basis_try_from(NumberOrText{std::string("Content")}).error(),
            "invalid `flexBasis` `Content`: expected `content` or 0");
}

// Slots run top, right, bottom, left. Bottom starts unset, and edges() gives 0pt for it as well as
// for the auto side; auto_sides() tells the two apart.
TEST(EdgeSpecAccessors, EdgesAutoSidesAndTests) {
  using geometry::EdgeSpec;
  using geometry::EdgeValue;
  EdgeSpec spec;
  spec.sides[geometry::top] = EdgeValue::of(Length::percent(5));
  spec.sides[geometry::right] = EdgeValue::auto_();
  spec.sides[geometry::left] = EdgeValue::of(Length::em(2));
  const auto e = spec.edges();
  EXPECT_EQ(e[0], Length::percent(5));
  EXPECT_EQ(e[1], Length::pt(0));
  EXPECT_EQ(e[2], Length::pt(0));
  EXPECT_EQ(e[3], Length::em(2));
  EXPECT_EQ(spec.auto_sides(), (std::array<bool, 4>{false, true, false, false}));
  EXPECT_TRUE(spec.any_auto());
  EXPECT_FALSE(spec.any_negative());
  spec.sides[geometry::bottom] = EdgeValue::of(Length::physical(-5, PhysicalUnit::Mm));
  EXPECT_TRUE(spec.any_negative());
  // Replacing the -5mm side clears the flag, since any_negative() goes by the sides as they are
  // now, and -0.0 does not count as negative.
  spec.sides[geometry::bottom] = EdgeValue::of(Length::pt(-0.0));
  EXPECT_FALSE(spec.any_negative());
}

TEST(EdgeSpecAllSides, UniformPointsOrNotFinite) {
  const auto spec = geometry::all_sides(10).value();
  EXPECT_EQ(spec.form, geometry::EdgeForm::Uniform);
  for (const auto& side : spec.sides) EXPECT_EQ(side, geometry::EdgeValue::of(Length::pt(10)));
  EXPECT_EQ(geometry::all_sides(std::nan("")).error(), "length value NaN is not finite");
  EXPECT_EQ(geometry::all_sides(-HUGE_VAL).error(), "length value -inf is not finite");
}

// The pair holds the column span first, then the row span. Large values come back unclamped, up to
// UINT64_MAX.
TEST(OptBoxSpans, ZeroOrAbsentIsOne) {
  geometry::OptBox box;
  EXPECT_EQ(box.spans(), (std::pair<std::uint64_t, std::uint64_t>{1, 1}));
  box.column_span = 0;
  box.row_span = 0;
  EXPECT_EQ(box.spans(), (std::pair<std::uint64_t, std::uint64_t>{1, 1}));
  box.column_span = 3;
  box.row_span = UINT64_MAX;
  EXPECT_EQ(box.spans(), (std::pair<std::uint64_t, std::uint64_t>{3, UINT64_MAX}));
}

TEST(PageSizeTryFrom, NamesAndCustomBounds) {
  using geometry::PageSize;
  using geometry::PageSizeRepr;
  const std::string custom_error =
      "custom page size must be absolute (pt or mm/cm/in), positive, and at most 14400pt per side";
  auto custom = [](Length w, Length h) { return PageSizeRepr{PageSize::Custom{w, h}}; };
  // At 72 points per inch, 200in is exactly 14400pt, so the upper bound is inclusive.
  EXPECT_TRUE(PageSize::try_from(custom(Length::physical(200, PhysicalUnit::In), Length::pt(1))).has_value());
  EXPECT_TRUE(PageSize::try_from(custom(Length::pt(14400), Length::pt(1))).has_value());
  // 5080 mm is 14400.000000000002 points with the fixed factor.
  EXPECT_EQ(PageSize::try_from(custom(Length::physical(5080, PhysicalUnit::Mm), Length::pt(1))).error(), custom_error);
  // In turn: just over the bound, zero, negative, then percent and em. The last case puts its
  // relative length in the height, so both sides are covered.
  const PageSizeRepr refused[] = {
      custom(Length::pt(14400.5), Length::pt(1)), custom(Length::pt(0), Length::pt(100)),
      custom(Length::physical(-10, PhysicalUnit::Mm), Length::pt(100)), custom(Length::percent(50), Length::pt(100)),
      custom(Length::em(10), Length::pt(100)), custom(Length::pt(100), Length::rem(1)),
  };
  for (const auto& r : refused) EXPECT_EQ(PageSize::try_from(r).error(), custom_error);
  EXPECT_EQ(std::get<PageSize::Preset>(PageSize::try_from(PageSizeRepr{"Tabloid"})->value), PageSize::Preset::Tabloid);
  const std::string names_tail = "`: expected A3/A4/A5, B4/B5 (JIS), Letter/Legal/Tabloid, or { w, h } (pt or mm/cm/in)";
  // Names match exactly: neither case nor a leading space is forgiven, and the message quotes the
  // text untrimmed.
  EXPECT_EQ(PageSize::try_from(PageSizeRepr{"a4"}).error(), "unknown page size `a4" + names_tail);
  EXPECT_EQ(PageSize::try_from(PageSizeRepr{" A4"}).error(), "unknown page size ` A4" + names_tail);
}

TEST(PageSpecDimensions, PresetsSwapCustomDoesNot) {
  using geometry::Orientation;
  using geometry::PageSize;
  using geometry::PageSpec;
  struct Case {
    PageSize::Preset preset;
    Orientation orientation;
    double w, h;
  };
  // Sizes are compared without tolerance, so these are the exact points returned for a preset, not
  // values converted from millimetres in the test.
  const Case cases[] = {
      {PageSize::Preset::A4, Orientation::portrait, 595.28, 841.89},
      {PageSize::Preset::A4, Orientation::landscape, 841.89, 595.28},
      {PageSize::Preset::A3, Orientation::portrait, 841.89, 1190.55},
      {PageSize::Preset::A5, Orientation::portrait, 419.53, 595.28},
      {PageSize::Preset::B4, Orientation::portrait, 728.5, 1031.81},
      {PageSize::Preset::B5, Orientation::portrait, 515.91, 728.5},
      {PageSize::Preset::Letter, Orientation::landscape, 792, 612},
      {PageSize::Preset::Legal, Orientation::portrait, 612, 1008},
      {PageSize::Preset::Tabloid, Orientation::portrait, 792, 1224},
  };
  for (const auto& c : cases) {
    PageSpec spec{PageSize{c.preset}, c.orientation, {}};
    EXPECT_EQ(spec.dimensions_pt(), (std::pair<double, double>{c.w, c.h}));
  }
  PageSpec custom{PageSize{PageSize::Custom{Length::physical(100, PhysicalUnit::Mm),
                                            Length::physical(150, PhysicalUnit::Mm)}},
                  Orientation::landscape, {}};
  // 100mm * 72 / 25.4 is about 283.46pt. The width stays the smaller side although the orientation
  // is landscape.
  EXPECT_EQ(custom.dimensions_pt(), (std::pair<double, double>{283.46456692913387, 425.19685039370086}));
  EXPECT_TRUE(PageSpec{}.is_default());
  EXPECT_EQ(PageSpec{}.dimensions_pt(), (std::pair<double, double>{595.28, 841.89}));
}

}  // namespace vornask::core
