// Lengths as the template writes them: a number of points, or a number with a
// unit suffix kept as written. Turning %, em, rem (and the physical units)
// into points needs layout context and is done by layout.
#pragma once

#include <cstdint>
#include <optional>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

namespace vornask::geometry {

enum class PhysicalUnit : std::uint8_t { Mm, Cm, In };

// Points per unit. Cm is the double nearest to 720/25.4, which is one unit in
// the last place above the double nearest to 72/2.54; layout converts with the
// same factors, so page caps and drawn sizes agree.
inline constexpr double points_per_mm = 2.834645669291339;
inline constexpr double points_per_cm = 28.34645669291339;
inline constexpr double points_per_in = 72.0;

constexpr double points_per_unit(PhysicalUnit unit) {
  switch (unit) {
    case PhysicalUnit::Mm: return points_per_mm;
    case PhysicalUnit::Cm: return points_per_cm;
    case PhysicalUnit::In: return points_per_in;
  }
  return points_per_in;
}

// A value as written before it is checked: a YAML number or a YAML string
// (lengths, grid tracks, flex bases, the template version).
using NumberOrText = std::variant<double, std::string>;

struct Length {
  enum class Form : std::uint8_t { Pt, Physical, Percent, Em, Rem };

  // The number first: the two one-byte fields then share its tail, so an
  // optional length takes 24 bytes, not 32 (records hold dozens of them).
  // Points for Pt, the number in its unit for Physical, the number written
  // before "%" for Percent, the multiple of the font size for Em and Rem.
  double value = 0;
  Form form = Form::Pt;
  // Meaningful for Physical only.
  PhysicalUnit unit = PhysicalUnit::Mm;

  static constexpr Length pt(double v) { return {v, Form::Pt, PhysicalUnit::Mm}; }
  static constexpr Length physical(double v, PhysicalUnit u) { return {v, Form::Physical, u}; }
  static constexpr Length percent(double v) { return {v, Form::Percent, PhysicalUnit::Mm}; }
  static constexpr Length em(double v) { return {v, Form::Em, PhysicalUnit::Mm}; }
  static constexpr Length rem(double v) { return {v, Form::Rem, PhysicalUnit::Mm}; }

  // A number gives points; a string goes through parse_length_text.
  static std::expected<Length, std::string> try_from(const NumberOrText& repr);

  // Same form, numbers equal as floats, and for Physical the same unit.
  friend constexpr bool operator==(const Length& a, const Length& b) {
    if (a.form != b.form || a.value != b.value) return false;
    return a.form != Form::Physical || a.unit == b.unit;
  }
};

// The string grammar: a trimmed number followed by pt, rem, em, mm, cm, in
// or %, with the refusal texts users see.
std::expected<Length, std::string> parse_length_text(std::string_view text);

// A trimmed decimal number; the refusal echoes the untrimmed input.
std::expected<double, std::string> parse_number(std::string_view text);

// The length when `number` is finite, else the not-finite refusal.
std::expected<Length, std::string> finite(Length length, double number);

// The echo of a refused length text (clipped to 32 characters).
std::string snippet(std::string_view text);

// The refusal of a value that is not finite: "length value {} is not finite".
std::string not_finite_message(double number);

// A Length of that many points, refusing a number that is not finite.
std::expected<Length, std::string> points(double number);

}  // namespace vornask::geometry
