#pragma once
// The attribute grammars of the SVG reader: numbers, lengths, colours,
// transform lists, viewBox and preserveAspectRatio.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/path.hpp"

namespace vornask::image::svg {

// Reads SVG numbers and separators from a text, left to right.
class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}
  void skip_blanks();
  // Blanks with at most one comma among them.
  void skip_separator();
  bool at_end() const { return pos_ >= s_.size(); }
  bool peek(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  bool take(char c);
  // A number: sign, digits with an optional fraction, optional exponent.
  std::optional<double> number();
  // An arc flag: a single 0 or 1.
  std::optional<bool> flag();
  std::string_view rest() const { return s_.substr(pos_); }
  std::size_t pos() const { return pos_; }
  void advance(std::size_t n) { pos_ += n; }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

bool is_blank(char c);
std::string_view trim(std::string_view s);

enum class Unit : std::uint8_t { none, px, pt, pc, mm, cm, in, em, ex, percent };

struct Length {
  double value;
  Unit unit;
};

// A whole attribute value as a length; nothing when it is not one.
std::optional<Length> parse_length(std::string_view text);
// User units (CSS pixels) per unit; nothing for a percentage.
std::optional<double> px_per(Unit unit);

// Numbers separated by blanks or commas; nothing when anything else stands there.
std::optional<std::vector<double>> parse_numbers(std::string_view text);

std::optional<Affine> parse_transform(std::string_view text);

struct ViewBox {
  double x, y, w, h;
};

enum class Align : std::uint8_t { min, mid, max };
struct AspectRatio {
  bool none = false;  // stretch to fill, ignoring the aspect ratio
  Align x = Align::mid, y = Align::mid;
  bool slice = false;
};
std::optional<AspectRatio> parse_aspect_ratio(std::string_view text);

// The transform that maps the view box into a viewport of `width` x `height`.
Affine viewport_transform(const ViewBox& box, const AspectRatio& ar, double width, double height);

// `#rgb`, `#rrggbb`, `rgb(...)` with numbers or percentages, or a CSS colour
// name (case-insensitive).
std::optional<Rgb> parse_color(std::string_view text);

// A number or a percentage, clamped to 0..1.
std::optional<double> parse_unit_interval(std::string_view text);

}  // namespace vornask::image::svg
