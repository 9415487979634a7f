// The era calendar of a locale pack: named eras with their first day, and the
// lookup of the era (and the year within it) that covers a date.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vornask::formatter {

struct EraDate {
  std::int32_t year = 0;
  std::uint8_t month = 1;
  std::uint8_t day = 1;

  friend bool operator==(const EraDate&, const EraDate&) = default;
};

struct EraSpec {
  std::string name;
  std::optional<std::string> abbr;
  EraDate start;

  friend bool operator==(const EraSpec&, const EraSpec&) = default;
};

// "yyyy-mm-dd" with an optional leading "-" for a negative year; month and
// day may carry a "+". None unless it names an existing date.
std::optional<EraDate> parse_era_date(std::string_view text);

// The refusal text of an era start that is not a date.
std::string invalid_start_message(std::string_view text);

// A user text clipped to 32 characters for quoting in a message.
std::string truncated(std::string_view text);

struct EraYear {
  const EraSpec* era;
  std::int32_t year;  // 1 in the era's first calendar year
};

// The era with the latest start on or before the date; of equal starts the
// one listed last wins. None when every era starts later.
std::optional<EraYear> era_for(std::span<const EraSpec> eras, std::chrono::year_month_day date);

}  // namespace vornask::formatter
