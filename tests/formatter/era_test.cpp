/*
 * Checks the lookups behind localized output: reading an era's start date, finding the era and era
 * year for a day, and the number of decimals a currency uses. The parsed dates serve as EraSpec
 * starts, which era_for compares with the day it is given.
 */
#include "formatter/lang/era.hpp"

#include <gtest/gtest.h>

#include "formatter/lang/builtin.hpp"

namespace vornask::formatter {
namespace {

using std::chrono::year_month_day;
using namespace std::chrono_literals;

TEST(ParseEraDate, AcceptsExistingDatesOnly) {
  struct Case {
    const char* text;
    std::optional<EraDate> expected;
  };
  // A minus is allowed on the year only and a plus on month and day only. 261 has to be refused
  // before it is stored in a small type, as its low eight bits would read as month 5. 1900 is no
  // leap year but 2000 is.
  const Case cases[] = {
      {"2019-05-01", EraDate{2019, 5, 1}},
      {"2019-+5-+01", EraDate{2019, 5, 1}},
      {"-0044-03-15", EraDate{-44, 3, 15}},
      {"2000-02-29", EraDate{2000, 2, 29}},
      {"9999-12-31", EraDate{9999, 12, 31}},
      {"-9999-01-01", EraDate{-9999, 1, 1}},
      {"2019-02-30", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"2019/05/01", std::nullopt},
      {"+2019-05-01", std::nullopt},
      {"2019-05", std::nullopt},
      {"2019-05-01-01", std::nullopt},
      {"10000-01-01", std::nullopt},
      {"2019-261-01", std::nullopt},
      {"2019-05-", std::nullopt},
      {"", std::nullopt},
      {"2019-05-01 ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_era_date(c.text), c.expected) << c.text;
  }
}

TEST(ParseEraDate, RefusalTextClipsTheDate) {
  EXPECT_EQ(invalid_start_message("2019/05/01"), "invalid era start date `2019/05/01` (yyyy-mm-dd expected)");
  // Forty characters are cut to 32, followed by an ellipsis.
  EXPECT_EQ(truncated(std::string(40, 'x')), std::string(32, 'x') + "\u2026");
}

TEST(EraFor, PicksTheLatestStartAndCountsFromItsFirstCalendarYear) {
  // The list is out of date order, so the result must come from comparing starts, not from the
  // position.
  const std::vector<EraSpec> eras{
      {"B", std::nullopt, {2000, 6, 1}},
      {"A", std::nullopt, {1990, 1, 1}},
      {"C", std::nullopt, {2000, 6, 1}},
  };
  EXPECT_FALSE(era_for(eras, year_month_day{1989y / 12 / 31}));
  auto a = era_for(eras, year_month_day{1990y / 1 / 1});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->era->name, "A");
  EXPECT_EQ(a->year, 1);
  // Equal starts: the later entry wins; the year counts from January 1.
  auto c = era_for(eras, year_month_day{2001y / 1 / 1});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->era->name, "C");
  EXPECT_EQ(c->year, 2);
  // One day before B and C begin, A still applies.
  EXPECT_EQ(era_for(eras, year_month_day{2000y / 5 / 31})->era->name, "A");
}

TEST(CurrencyFractionDigits, PinsTheTable) {
  struct Case {
    const char* code;
    std::uint32_t digits;
  };
  // Codes match by exact case, so `jpy` is unknown and gets the default of 2 rather than JPY's 0.
  // Empty and unlisted codes get 2 as well.
  const Case cases[] = {{"JPY", 0}, {"USD", 2}, {"BHD", 3}, {"CLF", 4}, {"UYW", 4}, {"KWD", 3}, {"VND", 0},
                        {"XOF", 0}, {"CAD", 2}, {"TWD", 2}, {"jpy", 2}, {"", 2},    {"XYZ", 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(currency_fraction_digits(c.code), c.digits) << c.code;
  }
}

}  // namespace
}  // namespace vornask::formatter
