/*
 * Supplies the checked steps for reading a calendar date: three_parts() splits the text, decimal()
 * reads a part, and date_of() accepts only days that exist. Each reports bad input as an empty
 * optional.
 */
#include "formatter/lang/calendar.hpp"

#include <limits>

namespace vornask::formatter {

std::optional<std::chrono::year_month_day> date_of(std::int64_t year, std::uint64_t month, std::uint64_t day) {
  // The ranges are tested on the wide integers, because the narrowing casts below could turn a
  // huge month into a valid one.
  if (year < min_year || year > max_year || month < 1 || month > 12 || day < 1 || day > 31) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(year)},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  // Catches days the month lacks, such as 2023-02-29.
  if (!date.ok()) {
    return std::nullopt;
  }
  return date;
}

unsigned weekday_index(std::chrono::year_month_day date) {
  // Counts from Sunday as 0 to Saturday as 6.
  return std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding();
}

std::optional<std::uint64_t> decimal(std::string_view text, bool allow_plus) {
  if (allow_plus && !text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so the value cannot wrap: 18446744073709551615 passes and a last
    // digit of 6 is refused.
    if (value > (max - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

std::optional<std::array<std::string_view, 3>> three_parts(std::string_view text) {
  std::array<std::string_view, 3> parts;
  std::size_t count = 0;
  while (true) {
    const std::size_t dash = text.find('-');
    // A fourth part is refused, so "-2024-1-1" fails. Empty parts do pass, and decimal() rejects
    // them.
    if (count == parts.size()) {
      return std::nullopt;
    }
    parts[count++] = text.substr(0, dash);
    if (dash == std::string_view::npos) {
      break;
    }
    text.remove_prefix(dash + 1);
  }
  if (count != parts.size()) {
    return std::nullopt;
  }
  return parts;
}

}  // namespace vornask::formatter
