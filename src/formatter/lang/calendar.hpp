// Proleptic Gregorian dates for pack data and value formatting: years -9999
// to 9999, the leap-year rule and weekdays, on the standard calendar types.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vornask::formatter {

inline constexpr std::int64_t min_year = -9999;
inline constexpr std::int64_t max_year = 9999;

// The date of a (year, month, day) triple, or none when it names no day of
// the calendar range.
std::optional<std::chrono::year_month_day> date_of(std::int64_t year, std::uint64_t month, std::uint64_t day);

// Sunday = 0 ... Saturday = 6.
unsigned weekday_index(std::chrono::year_month_day date);

// A run of decimal digits, optionally after one "+" when `allow_plus`; none
// for an empty run, any other character or a value beyond 64 bits. Leading
// zeros are allowed.
std::optional<std::uint64_t> decimal(std::string_view text, bool allow_plus);

// The text split at every "-" when that gives exactly three parts.
std::optional<std::array<std::string_view, 3>> three_parts(std::string_view text);

}  // namespace vornask::formatter
