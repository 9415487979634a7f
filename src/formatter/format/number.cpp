/*
 * Writes a double as locale text in two stages: std::to_chars gives plain digits with a point,
 * then the pack's grouping and decimal separator are applied to that text. Rounding is finished
 * before grouping, so 999.999 becomes 1000.00 and then 1,000.00.
 */
#include "formatter/format/number.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace vornask::formatter {

namespace {

// Fixed notation of a finite double: the largest doubles have 309 integer
// digits, plus sign, point and 20 fraction digits.
std::string fixed(double x, std::uint32_t digits) {
  // The longest text is 309 + 1 + 1 + 20 = 331 characters, so it fits. This holds only while
  // format_number() caps the digits and keeps non-finite values away.
  std::array<char, 352> buf;
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, static_cast<int>(digits));
  return std::string(buf.data(), res.ptr);
}

std::string grouped(std::string_view integer, const NumberSpec& spec) {
  const std::size_t g = spec.group_size;
  if (g == 0) {
    return std::string(integer);
  }
  const std::size_t m = spec.secondary_group_size.value_or(0) != 0 ? *spec.secondary_group_size : g;
  std::string out;
  out.reserve(integer.size() * (1 + spec.group_separator.size()));
  for (std::size_t j = 0; j < integer.size(); ++j) {
    const std::size_t left = integer.size() - j;
    // The last g digits form one group and those before them groups of m. With g 3 and m 2,
    // 12345678 is cut where 7, 5 and 3 digits are left: 1,23,45,678.
    if (j >= 1 && (left == g || (left > g && (left - g) % m == 0))) {
      out += spec.group_separator;
    }
    out += integer[j];
  }
  return out;
}

}  // namespace

std::string format_number(double x, std::optional<std::uint32_t> precision, const LangPack& pack) {
  // Non-finite values are words, not digits: they are never grouped.
  if (std::isnan(x)) {
    return "NaN";
  }
  if (std::isinf(x)) {
    return x < 0 ? "-inf" : "inf";
  }
  std::string text;
  if (precision) {
    text = fixed(x, std::min(*precision, max_precision));
  } else {
    text = fixed(x, 2);
    // The point stops this loop, so 100.00 shrinks to "100." and then to 100, never to 1.
    while (text.back() == '0') {
      text.pop_back();
    }
    if (text.back() == '.') {
      text.pop_back();
    }
  }
  std::string_view rest = text;
  std::string out;
  if (rest.starts_with('-')) {
    out += '-';
    // The sign is taken off before grouping, or -123456 would count as seven characters and become
    // -,123,456.
    rest.remove_prefix(1);
  }
  const std::size_t point = rest.find('.');
  out += grouped(rest.substr(0, point), pack.number);
  if (point != std::string_view::npos) {
    out += pack.number.decimal_separator;
    out += rest.substr(point + 1);
  }
  return out;
}

}  // namespace vornask::formatter
