// Turning one bound params value into the text a placement prints: the
// result, warning and error records shared by every formatting path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornask::formatter::format {

// The format a value is rendered with: a variant name, an inline date
// pattern, or nothing given anywhere.
struct FormatChoice {
  enum class Kind : std::uint8_t { Name, Pattern, None };

  Kind kind = Kind::None;
  std::string text;  // the name or the pattern

  static FormatChoice name(std::string_view n) { return {Kind::Name, std::string(n)}; }
  static FormatChoice pattern(std::string_view p) { return {Kind::Pattern, std::string(p)}; }
  static FormatChoice none() { return {}; }

  bool is_name(std::string_view n) const { return kind == Kind::Name && text == n; }

  friend bool operator==(const FormatChoice&, const FormatChoice&) = default;
};

struct FormatWarning {
  // The order is the kind number callers map to diagnostic codes.
  enum class Kind : std::uint8_t { UnknownVariant, UnknownCurrency, UnknownUnit, PatternIgnored };

  Kind kind = Kind::UnknownVariant;
  std::string payload;  // the offending text, clipped; empty for PatternIgnored

  static FormatWarning unknown_variant(std::string_view name);
  static FormatWarning unknown_currency(std::string_view code);
  static FormatWarning unknown_unit(std::string_view key);
  static FormatWarning pattern_ignored() { return {Kind::PatternIgnored, {}}; }

  std::string text() const;

  friend bool operator==(const FormatWarning&, const FormatWarning&) = default;
};

struct FormatError {
  enum class Kind : std::uint8_t { NotANumber, InvalidDatetime };

  Kind kind = Kind::NotANumber;
  std::string payload;  // InvalidDatetime: the value's text, echoed inline

  static FormatError not_a_number() { return {Kind::NotANumber, {}}; }
  static FormatError invalid_datetime(std::string_view value_text);

  std::string text() const;

  friend bool operator==(const FormatError&, const FormatError&) = default;
};

struct Formatted {
  std::string text;
  std::optional<FormatWarning> warning;

  friend bool operator==(const Formatted&, const Formatted&) = default;
};

// The warning shared by the paths that know only "default": none for
// "default" or no choice, UnknownVariant for another name, PatternIgnored
// for a pattern.
std::optional<FormatWarning> variant_check(const FormatChoice& choice);

// Every occurrence of `placeholder` in `text` replaced by `value`, scanning
// left to right over the original text.
std::string substitute(std::string_view text, std::string_view placeholder, std::string_view value);

}  // namespace vornask::formatter::format
