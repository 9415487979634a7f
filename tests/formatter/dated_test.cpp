/*
 * Checks how dates turn into text, at two levels. The FormatDate tests go through format_value,
 * where the field type, an optional format name and the language pack together select a pattern.
 * The RenderDatetimePattern tests skip that choice and hand a pattern and a parsed moment straight
 * to the renderer. Packs made by bare() are filled in by hand to reach the fallbacks that apply
 * when a pack lacks a list entry or a default.
 */
#include "formatter/format/dated.hpp"

#include <gtest/gtest.h>

#include "packs.hpp"

namespace vornask::formatter {
namespace {

using namespace testing;

// Without a format the pack's default applies. pack is not owned, so a pack built inside a test
// must outlive the call that uses the case. warns stays false unless the name is expected to be
// unknown.
struct Case {
  const char* value;
  FieldType type;
  std::optional<std::string_view> format;
  const LangPack* pack;
  std::string expected;
  bool warns = false;
};

void expect_dates(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    FieldSpec spec;
    spec.field_type = c.type;
    // The empty context supplies no document defaults, so the outcome rests on the field type, the
    // format name and the pack.
    const auto out = format_value(Value(c.value), &spec, c.format, {}, *c.pack);
    ASSERT_TRUE(out) << c.value << ": " << out.error().text();
    EXPECT_EQ(out->text, c.expected) << c.value << " " << c.format.value_or("-");
    EXPECT_EQ(out->warning.has_value(), c.warns) << c.value << " " << c.format.value_or("-");
  }
}

TEST(FormatDate, JapaneseErasChangeOnTheirFirstDayAndYearsOnJanuaryFirst) {
  // An era year is the calendar year minus the era's starting year plus one: 2024 - 2019 + 1 = 6.
  // The first year prints as 元 until December 31, however late the era began, so 1926-12-25 is in
  // year one for just a week. A day before the earliest era falls back to the plain year, as
  // 1868-01-01 does.
  expect_dates({
      {"2024-01-15", FieldType::date, std::nullopt, &ja(), "2024/01/15(月)"},
      {"2024-01-15", FieldType::date, "wareki", &ja(), "令和6年1月15日"},
      {"2024-01-15", FieldType::date, "wareki-compact", &ja(), "R6.1.15"},
      {"2019-05-01", FieldType::date, "wareki", &ja(), "令和元年5月1日"},
      {"2019-04-30", FieldType::date, "wareki", &ja(), "平成31年4月30日"},
      {"2019-12-31", FieldType::date, "wareki", &ja(), "令和元年12月31日"},
      {"2020-01-01", FieldType::date, "wareki", &ja(), "令和2年1月1日"},
      {"1989-01-07", FieldType::date, "wareki", &ja(), "昭和64年1月7日"},
      {"1989-01-08", FieldType::date, "wareki", &ja(), "平成元年1月8日"},
      {"1989-01-08", FieldType::date, "wareki-compact", &ja(), "H元.1.8"},
      {"1926-12-25", FieldType::date, "wareki", &ja(), "昭和元年12月25日"},
      {"1926-12-24", FieldType::date, "wareki", &ja(), "大正15年12月24日"},
      {"1868-10-23", FieldType::date, "wareki-compact", &ja(), "M元.10.23"},
      {"1868-01-01", FieldType::date, "wareki", &ja(), "1868年1月1日"},
      {"2024-01-15T09:05:00+09:00", FieldType::datetime, "wareki", &ja(), "令和6年1月15日 09:05"},
  });
}

TEST(FormatDate, PatternsOfBothPacks) {
  // Times print as written, with no shift by the offset: 23:30-05:00 stays on the 15th although it
  // is already the 16th in UTC. A bare date on a datetime field counts as midnight. `fancy`, and
  // `wareki` in the English pack, are unknown there, so they give the default text plus a warning,
  // while `default` itself gives none.
  expect_dates({
      {"2024-01-15", FieldType::date, std::nullopt, &en(), "Jan 15, 2024"},
      {"2024-01-15", FieldType::date, "long", &en(), "Monday, January 15, 2024"},
      {"2024-01-15", FieldType::date, "compact", &en(), "01/15/2024"},
      {"2024-01-15", FieldType::date, "long", &ja(), "2024年1月15日(月)"},
      {"2024-01-15T09:05:00Z", FieldType::datetime, std::nullopt, &en(), "Jan 15, 2024, 9:05 AM"},
      {"2024-01-15T00:30:00Z", FieldType::datetime, std::nullopt, &en(), "Jan 15, 2024, 12:30 AM"},
      {"2024-01-15T12:30:00Z", FieldType::datetime, std::nullopt, &en(), "Jan 15, 2024, 12:30 PM"},
      {"2024-01-15T21:30:00Z", FieldType::datetime, "long", &en(), "Monday, January 15, 2024, 9:30 PM"},
      {"2024-01-15T09:05:00Z", FieldType::datetime, std::nullopt, &ja(), "2024/01/15(月) 09:05"},
      {"2024-01-15T23:30:00-05:00", FieldType::datetime, std::nullopt, &ja(), "2024/01/15(月) 23:30"},
      {"2024-01-15", FieldType::datetime, std::nullopt, &ja(), "2024/01/15(月) 00:00"},
      {"2024-01-15T23:30:00-05:00", FieldType::date, std::nullopt, &ja(), "2024/01/15(月)"},
      {"2024-01-15 09:05:00+09:00", FieldType::datetime, "ja", &ja(), "2024年1月15日(月) 09:05"},
      {"2024-01-15T09:05:00.123456789123Z", FieldType::datetime, "compact", &en(), "01/15/2024"},
      {"2024-01-15", FieldType::date, "default", &en(), "Jan 15, 2024"},
      {"2024-01-15", FieldType::date, "fancy", &en(), "Jan 15, 2024", true},
      {"2024-01-15", FieldType::date, "wareki", &en(), "Jan 15, 2024", true},
  });
}

TEST(FormatDate, FallsBackWhenThePackDeclaresNoDefault) {
  const LangPack bare = formatter::testing::bare("x");
  // With no patterns in the pack the output is ISO-like, and a missing default is not worth a
  // warning even when `default` is asked for by name.
  expect_dates({
      {"2024-01-15T09:05:00Z", FieldType::datetime, "default", &bare, "2024-01-15 09:05"},
      {"2024-01-15T09:05:00Z", FieldType::datetime, std::nullopt, &bare, "2024-01-15 09:05"},
      {"2024-01-15", FieldType::date, std::nullopt, &bare, "2024-01-15"},
  });
  LangPack dates_only = formatter::testing::bare("y");
  // A datetime without a default of its own borrows the date default before the built-in pattern
  // is tried, which drops the time of day.
  dates_only.date_formats["default"] = "d.M.yyyy";
  expect_dates({{"2024-01-15T09:05:00Z", FieldType::datetime, std::nullopt, &dates_only, "15.1.2024"}});
}

TEST(FormatDate, RefusesValuesThatAreNoDates) {
  FieldSpec spec;
  spec.field_type = FieldType::date;
  // The first text lacks seconds, the second has month 13, the third uses slashes. The error
  // quotes each one unchanged.
  for (const char* text : {"2024-01-15T09:05+09:00", "2024-13-01", "2024/01/15", "soon"}) {
    const auto out = format_value(Value(text), &spec, std::nullopt, {}, ja());
    ASSERT_FALSE(out) << text;
    EXPECT_EQ(out.error().text(), std::string("value `") + text + "` is not a valid datetime (RFC 3339 expected)");
  }
}

// Dereferences the result unchecked, so text must be a complete RFC 3339 date-time with an offset;
// a bare date does not qualify.
DateTime moment(const char* text) { return *parse_rfc3339(text); }

TEST(RenderDatetimePattern, PrintsEveryToken) {
  const auto& pack = en();
  struct TokenCase {
    const char* pattern;
    const char* value;
    const char* expected;
  };
  // The longest token is taken first and the rest of the run starts over: `yyyyy` is yyyy then y,
  // `MMMMM` is MMMM then M. A lone m or s is no token and is copied. Two quotes print one, inside
  // or outside quoted text, and an unclosed quote runs to the end. Without eras G and GG print
  // nothing and y is the calendar year.
  const TokenCase cases[] = {
      {"yyyy|y|MMMM|MMM|MM|M|dd|d", "0987-03-04T15:07:08Z", "0987|987|March|Mar|03|3|04|4"},
      {"EEEE|E|HH|H|hh|h|mm|ss|a", "2024-01-15T15:07:08Z", "Monday|Mon|15|15|03|3|07|08|PM"},
      {"HH|H|hh|h|a", "2024-01-15T00:00:00Z", "00|0|12|12|AM"},
      {"hh|h|a", "2024-01-15T12:00:00Z", "12|12|PM"},
      {"GG|G|y", "2024-01-15T00:00:00Z", "||2024"},
      {"yy|yyyyy|MMMMM|EE", "2024-01-15T00:00:00Z", "20242024|20242024|January1|MonMon"},
      {"'o''clock' H", "2024-01-15T09:00:00Z", "o'clock 9"},
      {"H''m", "2024-01-15T09:00:00Z", "9'm"},
      {"'at' h 'yyyy", "2024-01-15T09:00:00Z", "at 9 yyyy"},
      {"m s S x 年", "2024-01-15T09:00:00Z", "m s S x 年"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render_datetime_pattern(c.pattern, moment(c.value), pack), c.expected) << c.pattern;
  }
}

TEST(RenderDatetimePattern, FallsBackFromShortNameLists) {
  LangPack pack = formatter::testing::bare("x");
  // Weekdays count from Sunday, so Friday is index 5, just past these five entries.
  pack.weekdays_short = {"Su", "Mo", "Tu", "We", "Th"};
  pack.day_periods = {"am"};
  pack.months_long = {"Jan."};
  const auto friday = moment("2024-01-19T09:00:00Z");
  const auto saturday_evening = moment("2024-02-03T18:00:00Z");
  // E finds no short name, then no long one, and ends at the English name. MMM borrows the long
  // month list.
  EXPECT_EQ(render_datetime_pattern("E EEEE a MMM MMMM", friday, pack), "Friday Friday am Jan. Jan.");
  // Evening needs a second day period and February a second month name. Neither exists, so they
  // become the built-in PM and the month number 2.
  EXPECT_EQ(render_datetime_pattern("E a MMM MMMM", saturday_evening, pack), "Saturday PM 2 2");
  pack.weekdays_long = {"", "", "", "", "", "Fri.", "Sat."};
  EXPECT_EQ(render_datetime_pattern("E EEEE", friday, pack), "Fri. Fri.");
  // Only a missing entry falls back. Monday's entry is there but empty, so the output is empty
  // too.
  EXPECT_EQ(render_datetime_pattern("EEEE", moment("2024-01-15T00:00:00Z"), pack), "");
}

TEST(RenderDatetimePattern, ErasWithoutAbbreviationOrYearOne) {
  LangPack pack = formatter::testing::bare("x");
  // GG prints the abbreviation, or the full name if there is none, as with First. Second and Third
  // start on the same day and the later entry wins; 2011 - 2010 + 1 gives year 2.
  pack.eras = {{"First", std::nullopt, {2000, 1, 1}}, {"Second", "S", {2010, 6, 1}}, {"Third", "T", {2010, 6, 1}}};
  EXPECT_EQ(render_datetime_pattern("GG y", moment("2000-05-05T00:00:00Z"), pack), "First 1");
  EXPECT_EQ(render_datetime_pattern("G GG y", moment("2011-01-01T00:00:00Z"), pack), "Third T 2");
}

}  // namespace
}  // namespace vornask::formatter
