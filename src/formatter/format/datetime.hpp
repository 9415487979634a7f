// Calendar date-times read from params values and printed through date
// patterns, Japanese-style eras included.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "formatter/format/format.hpp"
#include "formatter/lang/lang.hpp"
#include "platform/json/json.hpp"

namespace vornask::formatter {

// The wall-clock date and time exactly as written; the offset is kept beside
// them and never applied.
struct DateTime {
  std::chrono::year_month_day date{};
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint32_t nanosecond = 0;
  std::chrono::seconds offset{0};

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// An RFC 3339 date-time with nothing before or after it. A second of 60 is
// taken only as a leap second (23:59:60 UTC on the last day of a month) and
// then held as 59.999999999.
std::optional<DateTime> parse_rfc3339(std::string_view text);

// year-month-day, each a decimal integer with an optional "+".
std::optional<std::chrono::year_month_day> parse_simple_date(std::string_view text);

// A JSON string read as an RFC 3339 date-time, else as a simple date at
// midnight with a zero offset.
std::expected<DateTime, FormatError> parse_datetime(const platform::json::Value& value);

std::string render_datetime_pattern(std::string_view pattern, const DateTime& value, const LangPack& pack);

}  // namespace vornask::formatter
