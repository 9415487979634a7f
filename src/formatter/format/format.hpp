// Turning one bound params value into the text a placement prints: the
// result, warning and error records shared by every formatting path.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "model/formats.hpp"
#include "parse/catalog/catalog.hpp"
#include "formatter/lang/lang.hpp"
#include "platform/json/json.hpp"

namespace vornask::formatter {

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

// What the template lends to formatting: the document currency, the
// per-type defaults and the registry of named date patterns.
struct FormatContext {
  std::optional<std::string_view> currency;
  const model::FormatDefaults* defaults = nullptr;
  const model::NamedFormats* registry = nullptr;  // null: empty

  static FormatContext of(const model::TemplateDefaults& defaults,
                          const model::NamedFormats& registry);

  const model::NamedFormat* named(std::string_view name) const;
};

// One bound params value as the text a placement prints. `field` is the
// value's catalog entry when declared, `format` the binding's format name.
// Never touches state; fails only for a non-number on a numeric type or a
// value that is no date on a date type.
std::expected<Formatted, FormatError> format_value(const platform::json::Value& value,
                                                   const parse::FieldSpec* field,
                                                   std::optional<std::string_view> format, const FormatContext& context,
                                                   const LangPack& pack);

// The warning shared by the paths that know only "default": none for
// "default" or no choice, UnknownVariant for another name, PatternIgnored
// for a pattern.
std::optional<FormatWarning> variant_check(const FormatChoice& choice);

// Every occurrence of `placeholder` in `text` replaced by `value`, scanning
// left to right over the original text.
std::string substitute(std::string_view text, std::string_view placeholder, std::string_view value);

}  // namespace vornask::formatter
