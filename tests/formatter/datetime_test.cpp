/*
 * Covers the path from text to DateTime. parse_rfc3339 takes the full form and parse_simple_date a
 * looser date; parse_datetime accepts either, reading a bare date as midnight at offset zero, and
 * turns failure into an error that quotes the value. A DateTime keeps the clock time as written
 * with its offset beside it, so the expected values are not converted to UTC.
 */
#include "formatter/format/datetime.hpp"

#include <gtest/gtest.h>

namespace vornask::formatter {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Braced initialization rejects implicit narrowing, hence the casts from unsigned to the one-byte
// fields.
DateTime at(year_month_day date, unsigned h, unsigned m, unsigned s, std::uint32_t ns = 0, seconds offset = 0s) {
  return {date, static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(s), ns, offset};
}

TEST(ParseRfc3339, ReadsTheStrictForm) {
  struct Case {
    const char* text;
    std::optional<DateTime> expected;
  };
  // The separator is loose: even `x` passes, but the two-byte é does not. That literal is split
  // because a hex escape would otherwise swallow the digits 09. Digits past the ninth in a
  // fraction are cut, not rounded. In -05:30 the sign covers the minutes as well, which is why the
  // expected offset negates the whole sum.
  const Case cases[] = {
      {"2024-01-15T09:05:00Z", at(2024y / 1 / 15, 9, 5, 0)},
      {"2024-01-15t09:05:00z", at(2024y / 1 / 15, 9, 5, 0)},
      {"2024-01-15 09:05:00+09:00", at(2024y / 1 / 15, 9, 5, 0, 0, 9h)},
      {"2024-01-15x23:30:00-05:30", at(2024y / 1 / 15, 23, 30, 0, 0, -(5h + 30min))},
      {"2024-01-15T09:05:00.5Z", at(2024y / 1 / 15, 9, 5, 0, 500'000'000)},
      {"2024-01-15T09:05:00.123456789123Z", at(2024y / 1 / 15, 9, 5, 0, 123'456'789)},
      {"0000-02-29T00:00:00Z", at(0y / 2 / 29, 0, 0, 0)},
      {"2024-01-15T09:05+09:00", std::nullopt},
      {"2024-13-01T00:00:00Z", std::nullopt},
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2024-01-15T24:00:00Z", std::nullopt},
      {"2024-01-15T09:60:00Z", std::nullopt},
      {"2024-01-15T09:05:00", std::nullopt},
      {"2024-01-15T09:05:00.Z", std::nullopt},
      {"2024-01-15T09:05:00+24:00", std::nullopt},
      {"2024-01-15T09:05:00+09:60", std::nullopt},
      {"2024-01-15T09:05:00+0900", std::nullopt},
      {"2024-01-15T09:05:00Z ", std::nullopt},
      {" 2024-01-15T09:05:00Z", std::nullopt},
      {"2024-01-15\xC3\xA9" "09:05:00Z", std::nullopt},
      {"24-01-15T09:05:00Z", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_rfc3339(c.text), c.expected) << c.text;
  }
}

TEST(ParseRfc3339, TakesSecondSixtyOnlyAsALeapSecond) {
  // Second 60 is stored as the last nanosecond of second 59, so the seconds field stays within 0
  // to 59.
  const auto leap = at(2016y / 12 / 31, 23, 59, 59, 999'999'999);
  EXPECT_EQ(parse_rfc3339("2016-12-31T23:59:60Z"), leap);
  // Wall clock kept as written; only the UTC reading must be 23:59:60.
  EXPECT_EQ(parse_rfc3339("2017-01-01T08:59:60+09:00"), at(2017y / 1 / 1, 8, 59, 59, 999'999'999, 9h));
  EXPECT_EQ(parse_rfc3339("2016-06-30T18:59:60-05:00"), at(2016y / 6 / 30, 18, 59, 59, 999'999'999, -5h));
  EXPECT_EQ(parse_rfc3339("2024-02-29T23:59:60Z"), at(2024y / 2 / 29, 23, 59, 59, 999'999'999));
  // The clock reads 23:59:60 on the last day of February, but nine hours earlier in UTC it is
  // 14:59:60, so this is no leap second.
  EXPECT_FALSE(parse_rfc3339("2023-02-28T23:59:60+09:00"));
  // The time fits but the day does not: a leap second is accepted only on the last UTC day of a
  // month, which December 30 is not.
  EXPECT_FALSE(parse_rfc3339("2016-12-30T23:59:60Z"));
  EXPECT_FALSE(parse_rfc3339("2016-12-31T23:58:60Z"));
  EXPECT_FALSE(parse_rfc3339("2016-12-31T23:59:61Z"));
}

TEST(ParseSimpleDate, SplitsAtDashesIntoAnExistingDate) {
  struct Case {
    const char* text;
    std::optional<year_month_day> expected;
  };
  // Extra zeros, single digits and a leading plus are fine, since each part is read as a number. A
  // leading dash leaves the first part empty, so negative years fail. The 23-digit year is too
  // large for a 64-bit integer and must be refused, not wrapped.
  const Case cases[] = {
      {"2024-01-15", 2024y / 1 / 15}, {"2024-1-5", 2024y / 1 / 5},  {"+2024-01-15", 2024y / 1 / 15},
      {"02024-001-015", 2024y / 1 / 15}, {"2024/01/15", std::nullopt}, {"20240115", std::nullopt},
      {"2024-01", std::nullopt},     {"2024-01-15 ", std::nullopt}, {"2024-01-15T10:00", std::nullopt},
      {"-2024-01-15", std::nullopt}, {"2023-02-29", std::nullopt},  {"10000-01-01", std::nullopt},
      {"2024-+-15", std::nullopt},   {"99999999999999999999999-1-1", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_simple_date(c.text), c.expected) << c.text;
  }
}

TEST(ParseDatetime, FallsBackToASimpleDateAndEchoesFailures) {
  using platform::json::Value;
  EXPECT_EQ(parse_datetime(Value("2024-01-15")), at(2024y / 1 / 15, 0, 0, 0));
  EXPECT_EQ(parse_datetime(Value("2024-01-15T23:30:00-05:00")), at(2024y / 1 / 15, 23, 30, 0, 0, -5h));

  // A JSON number is not read as a date, even when its digits look like one; its JSON text goes
  // into the error.
  const auto number = parse_datetime(Value(std::uint64_t{20240115}));
  ASSERT_FALSE(number);
  EXPECT_EQ(number.error().text(), "value `20240115` is not a valid datetime (RFC 3339 expected)");
  EXPECT_EQ(parse_datetime(Value(true)).error().payload, "true");

  const auto long_text = parse_datetime(Value(std::string(100, 'x')));
  ASSERT_FALSE(long_text);
  // The quoted value is cut after 80 characters and gets an ellipsis, so a huge input cannot flood
  // the message.
  EXPECT_EQ(long_text.error().payload, std::string(80, 'x') + "\u2026");
}

}  // namespace
}  // namespace vornask::formatter
