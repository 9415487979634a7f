/*
 * Reads the start date of an era from pack text and finds the era that covers a given date.
 * parse_era_date lets through only dates that exist in the calendar range, so era_for compares
 * stored starts without checking them again. The text helpers quote a refused date in clipped
 * form.
 */
#include "formatter/lang/era.hpp"

#include <tuple>

#include "diagnostics/echo.hpp"
#include "formatter/lang/calendar.hpp"

namespace vornask::formatter {

std::optional<EraDate> parse_era_date(std::string_view text) {
  // The sign goes first because three_parts wants exactly three parts: "-0660-02-11" would
  // otherwise split into four.
  const bool negative = text.starts_with('-');
  if (negative) {
    text.remove_prefix(1);
  }
  const auto parts = three_parts(text);
  if (!parts) {
    return std::nullopt;
  }
  const auto year = decimal((*parts)[0], false);
  const auto month = decimal((*parts)[1], true);
  const auto day = decimal((*parts)[2], true);
  // These bounds keep the casts below lossless and the negation free of overflow.
  if (!year || !month || !day || *month > 255 || *day > 255 || *year > static_cast<std::uint64_t>(max_year)) {
    return std::nullopt;
  }
  const auto signed_year = negative ? -static_cast<std::int64_t>(*year) : static_cast<std::int64_t>(*year);
  if (!date_of(signed_year, *month, *day)) {
    return std::nullopt;
  }
  return EraDate{static_cast<std::int32_t>(signed_year), static_cast<std::uint8_t>(*month),
                 static_cast<std::uint8_t>(*day)};
}

std::string truncated(std::string_view text) { return diagnostics::sanitize_marked(text, 32); }

std::string invalid_start_message(std::string_view text) {
  return "invalid era start date `" + truncated(text) + "` (yyyy-mm-dd expected)";
}

std::optional<EraYear> era_for(std::span<const EraSpec> eras, std::chrono::year_month_day date) {
  // Tuples compare year, then month, then day, which is calendar order.
  const auto key = [](const EraDate& d) { return std::tuple{d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)}; };
  const auto on = std::tuple{static_cast<std::int32_t>(static_cast<int>(date.year())),
                             static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day())};
  const EraSpec* best = nullptr;
  for (const EraSpec& era : eras) {
    // ">=" so that of equal starts the later entry wins.
    if (key(era.start) <= on && (best == nullptr || key(era.start) >= key(best->start))) {
      best = &era;
    }
  }
  if (best == nullptr) {
    return std::nullopt;
  }
  // The first calendar year counts as 1 however short it is: with a start of 2019-05-01,
  // 2019-12-31 gives 1 and 2020-01-01 gives 2. The era pointer refers into the caller's span.
  return EraYear{best, std::get<0>(on) - best->start.year + 1};
}

}  // namespace vornask::formatter
