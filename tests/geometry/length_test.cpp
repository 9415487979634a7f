/*
 * Pins how length text becomes a Length, how lengths compare and how doubles are printed. Tables
 * pair a text with the wanted value or the exact refusal, and parse_length_text is run on them, so
 * a reworded message fails here just as a wrong number does. The remaining cases take the unit
 * factors, equality, the number-or-text entry and number printing one by one. The tests share just
 * the tail of the bad-length message and can run in any order.
 */
#include "geometry/length.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/scan.hpp"

namespace {

using vornask::geometry::Length;
using vornask::geometry::parse_length_text;
using vornask::geometry::PhysicalUnit;

// Follows the echoed text when it ends in none of the listed suffixes. Once a suffix is found, the
// refusal speaks of the number before it instead.
const std::string kExpected = ": expected a number (pt) or a `%`/`pt`/`mm`/`cm`/`in`/`em`/`rem` suffixed string";

struct Accepted {
  std::string text;
  Length want;
};

TEST(LengthText, Accepts) {
  // Blanks around the text and between number and unit are dropped, the wide space U+3000
  // included. 1e-400 underflows to 0 and is accepted, whereas the overflowing 1e400 is refused
  // below.
  const Accepted cases[] = {
      {"12pt", Length::pt(12)},
      {"12 pt", Length::pt(12)},
      {"12pt   ", Length::pt(12)},
      {"\u300012pt\u3000", Length::pt(12)},
      {"50%", Length::percent(50)},
      {"50 %", Length::percent(50)},
      {"2rem", Length::rem(2)},
      {"2em", Length::em(2)},
      {"25.4mm", Length::physical(25.4, PhysicalUnit::Mm)},
      {"-3mm", Length::physical(-3, PhysicalUnit::Mm)},
      {"1.2cm", Length::physical(1.2, PhysicalUnit::Cm)},
      {"2in", Length::physical(2, PhysicalUnit::In)},
      {"+3pt", Length::pt(3)},
      {".5em", Length::em(0.5)},
      {"5.em", Length::em(5)},
      {"1e308pt", Length::pt(1e308)},
      {"1E2pt", Length::pt(100)},
      {"1e-400pt", Length::pt(0)},
  };
  for (const auto& c : cases) {
    auto got = parse_length_text(c.text);
    ASSERT_TRUE(got.has_value()) << c.text << ": " << got.error();
    EXPECT_EQ(*got, c.want) << c.text;
  }
}

TEST(LengthText, Refuses) {
  // `rem` leaves an empty number rather than `r`, so the longer suffix has to win over `em`.
  // 1e308in is refused although 1e308 is finite: times 72 it exceeds the largest double, so the
  // check must see the value in points.
  const std::pair<std::string, std::string> cases[] = {
      {"12", "invalid length `12`" + kExpected},
      {"  12  ", "invalid length `12`" + kExpected},
      {"12PT", "invalid length `12PT`" + kExpected},
      {"12px", "invalid length `12px`" + kExpected},
      {"1fr", "invalid length `1fr`" + kExpected},
      {"", "invalid length ``" + kExpected},
      {"   ", "invalid length ``" + kExpected},
      {"m", "invalid length `m`" + kExpected},
      {"%", "invalid length number ``"},
      {"rem", "invalid length number ``"},
      {"pt", "invalid length number ``"},
      {"abc pt", "invalid length number `abc `"},
      {"1e308in", "length value inf is not finite"},
      {"inf pt", "length value inf is not finite"},
      {"-Infinity mm", "length value -inf is not finite"},
      {"nan%", "length value NaN is not finite"},
      {"NaN%", "length value NaN is not finite"},
      {"1e400pt", "length value inf is not finite"},
      {"0x10pt", "invalid length number `0x10`"},
      {"1_000pt", "invalid length number `1_000`"},
      {"1,5pt", "invalid length number `1,5`"},
      {"\uff11\uff12pt", "invalid length number `\uff11\uff12`"},
      {"1 2pt", "invalid length number `1 2`"},
      {".pt", "invalid length number `.`"},
      {"1e+pt", "invalid length number `1e+`"},
      {"--1pt", "invalid length number `--1`"},
  };
  for (const auto& [text, message] : cases) {
    auto got = parse_length_text(text);
    ASSERT_FALSE(got.has_value()) << text;
    EXPECT_EQ(got.error(), message) << text;
  }
}

TEST(LengthText, EchoIsCleanedAndClipped) {
  // 40 characters with a tab inside: the echo drops the tab and keeps 32.
  const std::string text = "abcdefghij\tklmnopqrstuvwxyz0123456789ABC";
  auto got = parse_length_text(text);
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error(), "invalid length `abcdefghijklmnopqrstuvwxyz012345\u2026`" + kExpected);
}

TEST(LengthText, UnitFactorsAreTheFixedDoubles) {
  using vornask::geometry::points_per_unit;
  EXPECT_EQ(points_per_unit(PhysicalUnit::Mm), 2.834645669291339);
  EXPECT_EQ(points_per_unit(PhysicalUnit::Cm), 28.34645669291339);
  EXPECT_EQ(points_per_unit(PhysicalUnit::In), 72.0);
  // The cm factor is one ulp above the double nearest to 72/2.54.
  EXPECT_EQ(points_per_unit(PhysicalUnit::Cm), std::nextafter(72 / 2.54, 100.0));
}

TEST(LengthEquality, FormUnitAndNumber) {
  EXPECT_EQ(Length::pt(0), Length::pt(-0.0));
  // Both are the same distance, yet they differ: equality compares unit and number as written and
  // converts nothing.
  EXPECT_NE(Length::physical(12, PhysicalUnit::Mm), Length::physical(1.2, PhysicalUnit::Cm));
  EXPECT_NE(Length::physical(1, PhysicalUnit::Mm), Length::physical(1, PhysicalUnit::Cm));
  EXPECT_NE(Length::em(1), Length::rem(1));
  EXPECT_NE(Length::pt(std::nan("")), Length::pt(std::nan("")));
}

TEST(LengthTryFrom, NumberOrText) {
  using vornask::geometry::NumberOrText;
  EXPECT_EQ(Length::try_from(NumberOrText{7.5}).value(), Length::pt(7.5));
  EXPECT_EQ(Length::try_from(NumberOrText{std::string("1in")}).value(), Length::physical(1, PhysicalUnit::In));
  // A number given directly skips the text parser but must still be finite.
  EXPECT_EQ(Length::try_from(NumberOrText{HUGE_VAL}).error(), "length value inf is not finite");
}

TEST(NumberText, ShortestPlainDigits) {
  using vornask::geometry::number_text;
  // No exponent is used at either end of the range: 1e21 is written out as 22 digits.
  const std::pair<double, std::string> cases[] = {
      {2.0, "2"},          {-1, "-1"},          {2.5, "2.5"},   {0.1, "0.1"},    {1e21, "1000000000000000000000"},
      {1.5e-7, "0.00000015"}, {HUGE_VAL, "inf"}, {-HUGE_VAL, "-inf"}, {std::nan(""), "NaN"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(number_text(value), text);
}

}  // namespace
