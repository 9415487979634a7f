/*
 * Parses the texts of SVG attributes into numbers, lengths, matrices, alignments and colours, and
 * works out the matrix that fits a view box to a viewport. The parsers of numeric text share
 * Scanner, whose position moves forward over the text and stays in place when number(), take() or
 * flag() finds no match. Malformed text gives nullopt for the whole attribute, never a partial
 * value. parse_length() keeps the unit as written, and px_per() gives its factor to pixels.
 */
#include "image/svg/attr.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "image/svg/colors.hpp"
#include "platform/base/ascii.hpp"

namespace vornask::image::svg {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

void Scanner::skip_blanks() {
  while (pos_ < s_.size() && is_blank(s_[pos_])) ++pos_;
}

void Scanner::skip_separator() {
  skip_blanks();
  // At most one comma is taken, so in "1,,2" the second comma is left and the next number() fails.
  if (take(',')) skip_blanks();
}

bool Scanner::take(char c) {
  if (!peek(c)) return false;
  ++pos_;
  return true;
}

// Marks out the longest number first and converts it after, so numbers may follow each other
// without a separator: "10-5" is 10 and -5, "1.5.5" is 1.5 and 0.5.
std::optional<double> Scanner::number() {
  const auto digit = [&](std::size_t i) { return i < s_.size() && s_[i] >= '0' && s_[i] <= '9'; };
  std::size_t i = pos_;
  if (i < s_.size() && (s_[i] == '+' || s_[i] == '-')) ++i;
  const std::size_t mantissa = i;
  while (digit(i)) ++i;
  if (i < s_.size() && s_[i] == '.' && digit(i + 1)) {
    ++i;
    while (digit(i)) ++i;
  } else if (i < s_.size() && s_[i] == '.' && i > mantissa) {
    ++i;  // "5." is five
  }
  if (i == mantissa) return std::nullopt;
  if (i < s_.size() && (s_[i] == 'e' || s_[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) ++j;
    if (digit(j)) {  // otherwise the "e" belongs to what follows, as in "1em"
      while (digit(j)) ++j;
      i = j;
    }
  }
  std::size_t from = pos_;
  // std::from_chars accepts a leading minus but no plus.
  if (s_[from] == '+') ++from;
  double v = 0;
  const auto [end, ec] = std::from_chars(s_.data() + from, s_.data() + i, v);
  if (end != s_.data() + i || (ec != std::errc{} && ec != std::errc::result_out_of_range) || !std::isfinite(v)) {
    return std::nullopt;
  }
  pos_ = i;
  return v;
}

// Takes a single character, so flags written together come apart: "01" is false, then true.
std::optional<bool> Scanner::flag() {
  if (take('0')) return false;
  if (take('1')) return true;
  return std::nullopt;
}

std::optional<Length> parse_length(std::string_view text) {
  Scanner sc(trim(text));
  const auto v = sc.number();
  if (!v) return std::nullopt;
  // The unit is everything after the number, in any letter case, so "5PX" is 5 px while "5 px" is
  // refused for the blank.
  const std::string unit = platform::ascii::to_lower(sc.rest());
  static constexpr std::pair<std::string_view, Unit> units[] = {
      {"", Unit::none}, {"px", Unit::px}, {"pt", Unit::pt}, {"pc", Unit::pc}, {"mm", Unit::mm},
      {"cm", Unit::cm}, {"in", Unit::in}, {"em", Unit::em}, {"ex", Unit::ex}, {"%", Unit::percent}};
  for (const auto& [name, u] : units) {
    if (unit == name) return Length{*v, u};
  }
  return std::nullopt;
}

std::optional<double> px_per(Unit unit) {
  switch (unit) {
    case Unit::none:
    case Unit::px: return 1.0;
    // An inch is 96 px and 72 pt, so 12pt is 16 px.
    case Unit::pt: return 96.0 / 72.0;
    case Unit::pc: return 16.0;
    case Unit::mm: return 96.0 / 25.4;
    case Unit::cm: return 96.0 / 2.54;
    case Unit::in: return 96.0;
    case Unit::em: return 16.0;  // the initial font size
    case Unit::ex: return 8.0;
    case Unit::percent: return std::nullopt;
  }
  return std::nullopt;
}

// Blank text gives an empty list, not nullopt.
std::optional<std::vector<double>> parse_numbers(std::string_view text) {
  Scanner sc(text);
  std::vector<double> out;
  sc.skip_blanks();
  while (!sc.at_end()) {
    const auto v = sc.number();
    if (!v) return std::nullopt;
    out.push_back(*v);
    sc.skip_separator();
  }
  return out;
}

std::optional<Affine> parse_transform(std::string_view text) {
  Scanner sc(text);
  Affine m;
  sc.skip_blanks();
  while (!sc.at_end()) {
    const std::string_view rest = sc.rest();
    const auto open = rest.find('(');
    if (open == std::string_view::npos) return std::nullopt;
    const std::string_view name = trim(rest.substr(0, open));
    sc.advance(open + 1);
    std::vector<double> args;
    sc.skip_blanks();
    // A missing ")" ends in number() failing at the end of the text, so the loop stops.
    while (!sc.take(')')) {
      const auto v = sc.number();
      if (!v) return std::nullopt;
      args.push_back(*v);
      sc.skip_separator();
    }
    const std::size_t n = args.size();
    Affine t;
    const auto rad = [](double deg) { return deg * std::numbers::pi / 180.0; };
    if (name == "matrix" && n == 6) {
      t = {args[0], args[1], args[2], args[3], args[4], args[5]};
    } else if (name == "translate" && (n == 1 || n == 2)) {
      t = {1, 0, 0, 1, args[0], n == 2 ? args[1] : 0};
    } else if (name == "scale" && (n == 1 || n == 2)) {
      t = {args[0], 0, 0, n == 2 ? args[1] : args[0], 0, 0};
    } else if (name == "rotate" && (n == 1 || n == 3)) {
      const double c = std::cos(rad(args[0])), s = std::sin(rad(args[0]));
      t = {c, s, -s, c, 0, 0};
      // The rightmost factor applies first: the centre moves to the origin, the turn is made and
      // the centre moves back, so "rotate(90 10 0)" leaves the point (10, 0) in place.
      if (n == 3) t = Affine{1, 0, 0, 1, args[1], args[2]} * t * Affine{1, 0, 0, 1, -args[1], -args[2]};
    } else if (name == "skewX" && n == 1) {
      t = {1, 0, std::tan(rad(args[0])), 1, 0, 0};
    } else if (name == "skewY" && n == 1) {
      t = {1, std::tan(rad(args[0])), 0, 1, 0, 0};
    } else {
      return std::nullopt;
    }
    // The function written last acts first: "translate(10) scale(2)" takes x = 1 to 2 and then to
    // 12.
    m = m * t;
    sc.skip_separator();
  }
  return m;
}

std::optional<AspectRatio> parse_aspect_ratio(std::string_view text) {
  std::vector<std::string_view> words;
  std::string_view s = trim(text);
  while (!s.empty()) {
    std::size_t end = 0;
    while (end < s.size() && !is_blank(s[end])) ++end;
    words.push_back(s.substr(0, end));
    s = trim(s.substr(end));
  }
  if (!words.empty() && words.front() == "defer") words.erase(words.begin());
  if (words.empty() || words.size() > 2) return std::nullopt;
  AspectRatio ar;
  if (words.size() == 2) {
    if (words[1] == "slice") ar.slice = true;
    else if (words[1] != "meet") return std::nullopt;
  }
  const std::string_view align = words[0];
  if (align == "none") {
    ar.none = true;
    return ar;
  }
  const auto part = [](std::string_view p) -> std::optional<Align> {
    if (p == "Min") return Align::min;
    if (p == "Mid") return Align::mid;
    if (p == "Max") return Align::max;
    return std::nullopt;
  };
  // The shape is fixed and case counts: in "xMidYMax" the two parts stand at 1 to 3 and 5 to 7.
  if (align.size() != 8 || align[0] != 'x' || align[4] != 'Y') return std::nullopt;
  const auto ax = part(align.substr(1, 3)), ay = part(align.substr(5, 3));
  if (!ax || !ay) return std::nullopt;
  ar.x = *ax;
  ar.y = *ay;
  return ar;
}

// box.w and box.h are divisors here and must not be zero. A 100 by 50 box in a 200 by 200 viewport
// has scales 2 and 4: meet takes 2 and leaves 100 of height, so mid shifts down by 50; slice takes
// 4 and overflows by 200 in width, so mid shifts left by 100.
Affine viewport_transform(const ViewBox& box, const AspectRatio& ar, double width, double height) {
  double sx = width / box.w, sy = height / box.h;
  if (!ar.none) sx = sy = ar.slice ? std::max(sx, sy) : std::min(sx, sy);
  const auto offset = [](Align a, double room) { return a == Align::min ? 0 : a == Align::mid ? room / 2 : room; };
  const double tx = ar.none ? 0 : offset(ar.x, width - box.w * sx);
  const double ty = ar.none ? 0 : offset(ar.y, height - box.h * sy);
  return {sx, 0, 0, sy, tx - box.x * sx, ty - box.y * sy};
}

std::optional<Rgb> parse_color(std::string_view text) {
  const std::string_view t = trim(text);
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    const char l = platform::ascii::to_lower(c);
    return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
  };
  if (t.starts_with('#')) {
    const std::string_view h = t.substr(1);
    if (h.size() != 3 && h.size() != 6) return std::nullopt;
    int v[6];
    for (std::size_t i = 0; i < h.size(); ++i) {
      if ((v[i] = hex(h[i])) < 0) return std::nullopt;
    }
    const auto channel = [&](int i) {
      // A short digit is doubled, which is times 17: "8" becomes 136, the same as "88".
      return static_cast<float>(h.size() == 3 ? v[i] * 17 : v[2 * i] * 16 + v[2 * i + 1]) / 255.0f;
    };
    return Rgb{channel(0), channel(1), channel(2)};
  }
  if (platform::ascii::iequals(t.substr(0, 4), "rgb(") && t.ends_with(')')) {
    Scanner sc(t.substr(4, t.size() - 5));
    float c[3];
    sc.skip_blanks();
    for (int i = 0; i < 3; ++i) {
      const auto v = sc.number();
      if (!v) return std::nullopt;
      // Each component chooses for itself: "50%" is 127.5 and "300" is cut to 255.
      const double scaled = sc.take('%') ? *v * 255.0 / 100.0 : *v;
      c[i] = static_cast<float>(std::clamp(scaled, 0.0, 255.0) / 255.0);
      sc.skip_separator();
    }
    // Anything after the third component, such as an alpha value, refuses the colour.
    if (!sc.at_end()) return std::nullopt;
    return Rgb{c[0], c[1], c[2]};
  }
  if (const auto named = named_color(platform::ascii::to_lower(t))) {
    return Rgb{((*named >> 16) & 255) / 255.0f, ((*named >> 8) & 255) / 255.0f, (*named & 255) / 255.0f};
  }
  return std::nullopt;
}

std::optional<double> parse_unit_interval(std::string_view text) {
  Scanner sc(trim(text));
  auto v = sc.number();
  if (!v) return std::nullopt;
  if (sc.take('%')) *v /= 100.0;
  // Trailing text is refused but a value out of range is clamped: "0.5x" gives nothing, "1.5"
  // gives 1.
  if (!sc.at_end()) return std::nullopt;
  return std::clamp(*v, 0.0, 1.0);
}

}  // namespace vornask::image::svg
