/*
 * Turns JSON values into date-times and prints them through patterns. parse_datetime tries the
 * full timestamp first and a plain date second; a Cursor reads the timestamp from left to right,
 * and the parse gives up at the first mismatch. Printing walks the pattern once, copying literal
 * text and handing each token to render_token, which takes names from the language pack and falls
 * back to numbers or English words. DateTime holds local clock fields beside their offset, and
 * printing ignores the offset.
 */
#include "formatter/format/datetime.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "formatter/lang/calendar.hpp"

namespace vornask::formatter {

namespace {

using namespace std::chrono;

// Reads fixed-width digit fields and literal characters from the front of a
// text; every read fails once one has failed.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest_(text) {}

  std::optional<unsigned> digits(std::size_t width) {
    if (rest_.size() < width) {
      return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const char c = rest_[i];
      if (c < '0' || c > '9') {
        return std::nullopt;
      }
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    rest_.remove_prefix(width);
    return value;
  }

  // A mismatch consumes nothing, so a caller can probe for an optional character and read on from
  // the same place.
  bool literal(char c) {
    if (rest_.empty() || rest_.front() != c) {
      return false;
    }
    rest_.remove_prefix(1);
    return true;
  }

  std::optional<char> any() {
    if (rest_.empty()) {
      return std::nullopt;
    }
    const char c = rest_.front();
    rest_.remove_prefix(1);
    return c;
  }

  std::optional<unsigned> digits_in(std::size_t width, unsigned max) {
    const auto value = digits(width);
    if (!value || *value > max) {
      return std::nullopt;
    }
    return value;
  }

  bool at_digit() const { return !rest_.empty() && rest_.front() >= '0' && rest_.front() <= '9'; }
  bool done() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Whether h:m:60 at the given offset is 23:59:60 UTC on a month's last day.
bool is_leap_second(year_month_day date, unsigned hour, unsigned minute, seconds offset) {
  const minutes local = hours{hour} + minutes{minute};
  // Example: 00:59 on 1 January at +01:00 is 59 - 60 = -1 minute in UTC. The floor below makes
  // that day -1, where a plain cast would give day 0, and 1439 minutes remain, which is 23:59 on
  // 31 December.
  const minutes utc = local - duration_cast<minutes>(offset);
  const auto day_shift = floor<days>(utc);
  const minutes time_of_day = utc - day_shift;
  const year_month_day utc_date{sys_days{date} + day_shift};
  const year_month_day_last last{utc_date.year(), month_day_last{utc_date.month()}};
  return time_of_day == hours{23} + minutes{59} && utc_date.day() == last.day();
}

}  // namespace

std::optional<DateTime> parse_rfc3339(std::string_view text) {
  Cursor in(text);
  const auto year = in.digits(4);
  if (!year || !in.literal('-')) {
    return std::nullopt;
  }
  const auto month = in.digits(2);
  if (!month || !in.literal('-')) {
    return std::nullopt;
  }
  const auto day = in.digits(2);
  if (!day) {
    return std::nullopt;
  }
  const auto date = date_of(*year, *month, *day);
  const auto separator = in.any();
  // Any one ASCII character may part date and time, so "T", "t" and a space all pass; a byte above
  // 0x7F would belong to a multi-byte character.
  if (!date || !separator || static_cast<unsigned char>(*separator) > 0x7F) {
    return std::nullopt;
  }
  const auto hour = in.digits_in(2, 23);
  if (!hour || !in.literal(':')) {
    return std::nullopt;
  }
  const auto minute = in.digits_in(2, 59);
  if (!minute || !in.literal(':')) {
    return std::nullopt;
  }
  // 60 passes for now; whether it is a leap second can be told only once the offset is known.
  const auto second = in.digits_in(2, 60);
  if (!second) {
    return std::nullopt;
  }
  std::uint32_t nanosecond = 0;
  if (in.literal('.')) {
    if (!in.at_digit()) {
      return std::nullopt;
    }
    // Digits past the ninth are accepted and ignored.
    std::size_t kept = 0;
    while (in.at_digit()) {
      const unsigned digit = *in.digits(1);
      if (kept < 9) {
        nanosecond = nanosecond * 10 + digit;
        ++kept;
      }
    }
    // Scales a short fraction up to nanoseconds: ".25" leaves 25 with two digits kept, and seven
    // more factors of ten make it 250,000,000.
    for (; kept < 9; ++kept) {
      nanosecond *= 10;
    }
  }
  seconds offset{0};
  if (!in.literal('Z') && !in.literal('z')) {
    const auto sign = in.any();
    // At the end of the text sign is empty and differs from both, so a time without an offset is
    // refused.
    if (sign != '+' && sign != '-') {
      return std::nullopt;
    }
    const auto off_hour = in.digits_in(2, 23);
    if (!off_hour || !in.literal(':')) {
      return std::nullopt;
    }
    const auto off_minute = in.digits_in(2, 59);
    if (!off_minute) {
      return std::nullopt;
    }
    offset = hours{*off_hour} + minutes{*off_minute};
    if (sign == '-') {
      offset = -offset;
    }
  }
  if (!in.done()) {
    return std::nullopt;
  }
  DateTime value{*date, static_cast<std::uint8_t>(*hour), static_cast<std::uint8_t>(*minute),
                 static_cast<std::uint8_t>(*second), nanosecond, offset};
  if (*second == 60) {
    if (!is_leap_second(*date, *hour, *minute, offset)) {
      return std::nullopt;
    }
    // A leap second is stored as the last nanosecond of second 59, whatever fraction was given, so
    // second stays within 0 to 59.
    value.second = 59;
    value.nanosecond = 999'999'999;
  }
  return value;
}

std::optional<year_month_day> parse_simple_date(std::string_view text) {
  const auto parts = three_parts(text);
  if (!parts) {
    return std::nullopt;
  }
  const auto year = decimal((*parts)[0], true);
  const auto month = decimal((*parts)[1], true);
  const auto day = decimal((*parts)[2], true);
  // The year is bounded while still unsigned, so the cast below cannot turn a huge value negative.
  if (!year || !month || !day || *year > static_cast<std::uint64_t>(max_year)) {
    return std::nullopt;
  }
  return date_of(static_cast<std::int64_t>(*year), *month, *day);
}

std::expected<DateTime, FormatError> parse_datetime(const platform::json::Value& value) {
  const auto* text = std::get_if<std::string>(&value.v);
  if (text == nullptr) {
    return std::unexpected(FormatError::invalid_datetime(platform::json::write(value)));
  }
  if (auto full = parse_rfc3339(*text)) {
    return *full;
  }
  if (const auto date = parse_simple_date(*text)) {
    return DateTime{.date = *date};
  }
  return std::unexpected(FormatError::invalid_datetime(*text));
}

namespace {

constexpr std::array<std::string_view, 7> english_weekdays{"Sunday", "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};

// The entry at `index` of the first list long enough, or none.
const std::string* entry(std::size_t index, std::span<const std::string> first, std::span<const std::string> second) {
  if (index < first.size()) {
    return &first[index];
  }
  if (index < second.size()) {
    return &second[index];
  }
  return nullptr;
}

// width counts digits and not the sign, and is a minimum: -5 at width 4 gives "-0005", 12345 stays
// whole, and width 0 never pads.
void append_number(std::string& out, long long n, int width) {
  const std::string digits = std::to_string(n < 0 ? -n : n);
  if (n < 0) {
    out += '-';
  }
  for (int pad = width - static_cast<int>(digits.size()); pad > 0; --pad) {
    out += '0';
  }
  out += digits;
}

enum class Token : std::uint8_t { yyyy, y, MMMM, MMM, MM, M, dd, d, EEEE, E, HH, H, hh, h, mm, ss, a, GG, G };

// In the order they are tried at each position.
constexpr std::array<std::pair<std::string_view, Token>, 19> tokens{{
    {"yyyy", Token::yyyy}, {"y", Token::y},   {"MMMM", Token::MMMM}, {"MMM", Token::MMM}, {"MM", Token::MM},
    {"M", Token::M},       {"dd", Token::dd}, {"d", Token::d},       {"EEEE", Token::EEEE}, {"E", Token::E},
    {"HH", Token::HH},     {"H", Token::H},   {"hh", Token::hh},     {"h", Token::h},     {"mm", Token::mm},
    {"ss", Token::ss},     {"a", Token::a},   {"GG", Token::GG},     {"G", Token::G},
}};

void render_token(std::string& out, Token token, const DateTime& value, const LangPack& pack,
                  const std::optional<EraYear>& era) {
  const int year = static_cast<int>(value.date.year());
  const unsigned month = static_cast<unsigned>(value.date.month());
  const unsigned day = static_cast<unsigned>(value.date.day());
  const unsigned weekday = weekday_index(value.date);
  // Hours 0 and 12 both print as 12, and 13 as 1.
  const unsigned hour12 = value.hour % 12 == 0 ? 12 : value.hour % 12;
  switch (token) {
    case Token::yyyy: append_number(out, year, 4); return;
    case Token::y:
      // Within an era, y is the year of that era, and the pack may have its own text for the first
      // one; yyyy stays with the calendar year.
      if (!era) {
        append_number(out, year, 0);
      } else if (era->year == 1) {
        out += pack.era_year_one.value_or("1");
      } else {
        append_number(out, era->year, 0);
      }
      return;
    case Token::MMMM:
    case Token::MMM: {
      const bool long_first = token == Token::MMMM;
      // Months count from 1 and the lists from 0. A list too short for the month gives way to the
      // other length, and then to the number.
      const auto* name = long_first ? entry(month - 1, pack.months_long, pack.months_short)
                                    : entry(month - 1, pack.months_short, pack.months_long);
      if (name != nullptr) {
        out += *name;
      } else {
        append_number(out, month, 0);
      }
      return;
    }
    case Token::MM: append_number(out, month, 2); return;
    case Token::M: append_number(out, month, 0); return;
    case Token::dd: append_number(out, day, 2); return;
    case Token::d: append_number(out, day, 0); return;
    case Token::EEEE:
    case Token::E: {
      const bool long_first = token == Token::EEEE;
      const auto* name = long_first ? entry(weekday, pack.weekdays_long, pack.weekdays_short)
                                    : entry(weekday, pack.weekdays_short, pack.weekdays_long);
      out += name != nullptr ? std::string_view(*name) : english_weekdays[weekday];
      return;
    }
    case Token::HH: append_number(out, value.hour, 2); return;
    case Token::H: append_number(out, value.hour, 0); return;
    case Token::hh: append_number(out, hour12, 2); return;
    case Token::h: append_number(out, hour12, 0); return;
    case Token::mm: append_number(out, value.minute, 2); return;
    case Token::ss: append_number(out, value.second, 2); return;
    case Token::a: {
      const std::size_t period = value.hour < 12 ? 0 : 1;
      // Each half of the day falls back on its own: a pack with one entry prints it before noon
      // and "PM" from noon on.
      out += period < pack.day_periods.size() ? std::string_view(pack.day_periods[period])
                                              : std::string_view(period == 0 ? "AM" : "PM");
      return;
    }
    case Token::GG:
      if (era) {
        out += era->era->abbr.value_or(era->era->name);
      }
      return;
    case Token::G:
      if (era) {
        out += era->era->name;
      }
      return;
  }
}

}  // namespace

// Quotes switch token matching off and on, and a doubled quote prints one quote in either state.
// The pattern "h 'o''clock'" at 15:00 gives "3 o'clock": h prints 3, the first quote opens literal
// text, the pair prints a quote, and the last one closes it. An unclosed quote makes the rest
// literal.
std::string render_datetime_pattern(std::string_view pattern, const DateTime& value, const LangPack& pack) {
  const auto era = pack.era_for(value.date);
  std::string out;
  bool quoted = false;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        out += '\'';
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
      continue;
    }
    if (!quoted) {
      const std::string_view rest = pattern.substr(i);
      // The first hit wins, so the table has longer tokens ahead of their own prefixes: with M
      // first, "MMMM" would print the month number four times. "MMMMM" is read as MMMM and then M.
      const auto* match = std::find_if(tokens.begin(), tokens.end(), [&](const auto& t) { return rest.starts_with(t.first); });
      if (match != tokens.end()) {
        render_token(out, match->second, value, pack, era);
        i += match->first.size();
        continue;
      }
    }
    // Bytes outside any token are copied one by one, which keeps multi-byte characters whole. A
    // token letter meant as text needs quotes: an "a" in a bare word prints the day period.
    out += c;
    ++i;
  }
  return out;
}

}  // namespace vornask::formatter
