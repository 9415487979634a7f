/*
 * Scans text for the value grammars: it trims and splits on Unicode white space, and converts
 * between decimal text and doubles. Trimming and splitting return views into the caller's text and
 * copy nothing, so that text must outlive them. Number parsing checks the whole shape by hand
 * before the library converts it, and trims nothing itself.
 */
#include "geometry/scan.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "platform/base/ascii.hpp"
#include "platform/utf8/utf8.hpp"

namespace vornask::geometry {
namespace {

// A malformed sequence decodes to U+FFFD, which is not white space, so odd
// input is kept rather than trimmed.
using platform::utf8::decode_at;
using platform::utf8::Decoded;

// Start of the character that ends at `end` (exclusive).
std::size_t char_start_before(std::string_view s, std::size_t end) {
  // `end` must be above 0 or this wraps around; trim_white_space keeps to that by calling only
  // while end > begin.
  std::size_t i = end - 1;
  std::size_t back = 0;
  // Steps back over continuation bytes (10xxxxxx), three at most because a UTF-8 character has no
  // more than four bytes. For U+3000, stored as E3 80 80, it moves back two bytes to E3.
  while (i > 0 && back < 3 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
    --i;
    ++back;
  }
  // Fall back to the last byte when what we found does not decode to `end`.
  if (decode_at(s, i).len != end - i) return end - 1;
  return i;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Decoded d = decode_at(text, begin);
    if (!is_white_space(d.cp)) break;
    begin += d.len;
  }
  std::size_t end = text.size();
  // Stopping at `begin` makes a text of nothing but white space come out empty instead of letting
  // the two ends cross.
  while (end > begin) {
    const std::size_t start = char_start_before(text, end);
    if (!is_white_space(decode_at(text, start).cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string_view next_word(std::string_view& rest) {
  std::size_t i = 0;
  while (i < rest.size()) {
    const Decoded d = decode_at(rest, i);
    if (!is_white_space(d.cp)) break;
    i += d.len;
  }
  const std::size_t begin = i;
  while (i < rest.size()) {
    const Decoded d = decode_at(rest, i);
    if (is_white_space(d.cp)) break;
    i += d.len;
  }
  const std::string_view word = rest.substr(begin, i - begin);
  // The word stays valid, since only the view in `rest` moves. From "  10 auto" the word is "10"
  // and `rest` becomes " auto", its leading blank left for the next call.
  rest.remove_prefix(i);
  return word;
}

std::optional<double> parse_decimal(std::string_view text) {
  bool negative = false;
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (platform::ascii::iequals(body, "inf") || platform::ascii::iequals(body, "infinity")) {
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  if (platform::ascii::iequals(body, "nan")) return std::nan("");

  // Validate the shape ourselves; from_chars alone would accept more.
  std::size_t i = 0;
  std::size_t int_digits = 0;
  std::size_t frac_digits = 0;
  // Position of the first non-zero mantissa digit relative to the point,
  // used only to tell overflow from underflow below.
  long long magnitude = 0;
  bool seen_nonzero = false;
  while (i < body.size() && is_digit(body[i])) {
    if (body[i] != '0') seen_nonzero = true;
    if (seen_nonzero) ++magnitude;
    ++i;
    ++int_digits;
  }
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && is_digit(body[i])) {
      if (!seen_nonzero) {
        if (body[i] != '0') seen_nonzero = true; else --magnitude;
      }
      ++i;
      ++frac_digits;
    }
  }
  // Refuses a lone sign or point, while "5." and ".5" each have a digit and pass.
  if (int_digits + frac_digits == 0) return std::nullopt;
  long long exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    bool exp_negative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
      exp_negative = body[i] == '-';
      ++i;
    }
    std::size_t exp_digits = 0;
    while (i < body.size() && is_digit(body[i])) {
      // Further digits are still consumed but no longer added, so a very long exponent stays below
      // 10^10 and cannot overflow.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (body[i] - '0');
      ++i;
      ++exp_digits;
    }
    if (exp_digits == 0) return std::nullopt;
    if (exp_negative) exponent = -exponent;
  }
  if (i != body.size()) return std::nullopt;

  double value = 0;
  // from_chars takes no leading plus, so it works on the text after the sign, and the sign is put
  // back on return.
  const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // The library reports both extremes with the same error, so the decimal position decides.
    // 1e400 has magnitude 1 and gives 1 + 400 = 401, an infinity; 0.01e-400 has magnitude -1 and
    // gives -401, a zero.
    value = (seen_nonzero && magnitude + exponent > 0) ? HUGE_VAL : 0.0;
  } else if (ec != std::errc() || ptr != body.data() + body.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::string number_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Fixed notation of the largest double needs 309 digits plus sign.
  std::array<char, 400> buf{};
  const auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
  if (ec != std::errc()) return "NaN";
  return std::string(buf.data(), ptr);
}

}  // namespace vornask::geometry
