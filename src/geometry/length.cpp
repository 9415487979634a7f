/*
 * Parses and checks lengths, and supplies the number checks and refusal texts that other geometry
 * readers share. read_length takes a YAML number or text to Length::try_from, which sends numbers
 * to points() and text to parse_length_text. Both routes end in finite(), so a length returned
 * from here holds a finite value in the unit it was written in.
 */
#include "geometry/length.hpp"

#include <cmath>

#include "geometry/read_checked.hpp"
#include "geometry/scan.hpp"
#include "diagnostics/echo.hpp"
#include "geometry/readers.hpp"

namespace vornask::geometry {
namespace {

std::string invalid_length(std::string_view trimmed) {
  return "invalid length `" + snippet(trimmed) +
         "`: expected a number (pt) or a `%`/`pt`/`mm`/`cm`/`in`/`em`/`rem` suffixed string";
}

// `unit` counts for Physical rows; the others carry Mm as a filler, as Length::pt and its siblings
// do, and equality ignores it there.
struct Suffix {
  std::string_view text;
  Length::Form form;
  PhysicalUnit unit;
};

// "rem" before "em", so 2rem is never Em with the number 2r.
constexpr Suffix suffixes[] = {
    {"pt", Length::Form::Pt, PhysicalUnit::Mm},       {"rem", Length::Form::Rem, PhysicalUnit::Mm},
    {"em", Length::Form::Em, PhysicalUnit::Mm},       {"mm", Length::Form::Physical, PhysicalUnit::Mm},
    {"cm", Length::Form::Physical, PhysicalUnit::Cm}, {"in", Length::Form::Physical, PhysicalUnit::In},
};

}  // namespace

std::string snippet(std::string_view text) { return diagnostics::sanitize_marked(text, 32); }

std::string not_finite_message(double number) {
  return "length value " + number_text(number) + " is not finite";
}

std::expected<double, std::string> parse_number(std::string_view text) {
  if (auto number = parse_decimal(trim_white_space(text))) return *number;
  return std::unexpected("invalid length number `" + snippet(text) + "`");
}

// The number is passed apart from the length so that a caller can test a derived value, such as a
// conversion to points, and still get the length back unchanged.
std::expected<Length, std::string> finite(Length length, double number) {
  if (std::isfinite(number)) return length;
  return std::unexpected(not_finite_message(number));
}

std::expected<Length, std::string> parse_length_text(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return std::unexpected(invalid_length(trimmed));

  Length length;
  std::string_view number_part;
  // `30%` keeps the value 30, not 0.3.
  if (trimmed.back() == '%') {
    length.form = Length::Form::Percent;
    number_part = trimmed.substr(0, trimmed.size() - 1);
  } else {
    const Suffix* found = nullptr;
    for (const Suffix& s : suffixes) {
      if (trimmed.size() > 1 && trimmed.ends_with(s.text)) {
        found = &s;
        break;
      }
    }
    // A bare number in a string, such as `12`, has no suffix and is refused; only a YAML number
    // means points without one.
    if (found == nullptr) return std::unexpected(invalid_length(trimmed));
    length.form = found->form;
    length.unit = found->unit;
    number_part = trimmed.substr(0, trimmed.size() - found->text.size());
  }

  // White space before the suffix is allowed, since parse_number trims: `12.5 mm` gives 12.5 with
  // unit Mm.
  auto number = parse_number(number_part);
  if (!number) return std::unexpected(std::move(number.error()));
  length.value = *number;
  if (auto checked = finite(length, *number); !checked) return checked;
  // A finite number can still overflow once converted: 1e307in times 72 exceeds the largest double
  // and is refused. When the product is finite, the value stays in its own unit.
  if (length.form == Length::Form::Physical) return finite(length, *number * points_per_unit(length.unit));
  return length;
}

std::expected<Length, std::string> points(double number) { return finite(Length::pt(number), number); }

namespace yaml = platform::yaml;

yaml::Result<Length> read_length(yaml::Input in) {
  return read_then(in, number_or_text("LengthRepr"), &Length::try_from);
}

std::expected<Length, std::string> Length::try_from(const NumberOrText& repr) {
  // A Length is always finite; a number from outside the template parser's
  // checks must not slip through as one.
  if (const double* number = std::get_if<double>(&repr)) return points(*number);
  return parse_length_text(std::get<std::string>(repr));
}

}  // namespace vornask::geometry
