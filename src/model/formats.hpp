// The template's document-wide settings: `defaults` (locale, currency, root
// style, the default display form per field type) and the `formats`
// registry of named date patterns.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "style/style.hpp"

namespace vornask::model {

// The field types that have a pattern grammar.
enum class NamedFormatKind : std::uint8_t { date, datetime };
inline constexpr std::array<std::string_view, 2> named_format_kind_keywords{"date", "datetime"};

struct NamedFormat {
  NamedFormatKind type = NamedFormatKind::date;
  std::string pattern;

  friend bool operator==(const NamedFormat&, const NamedFormat&) = default;
};

// Format name to entry, in byte order of names.
using NamedFormats = std::map<std::string, NamedFormat>;

// A pattern written in place; only dates and date-times use it.
struct InlineFormat {
  std::string pattern;

  friend bool operator==(const InlineFormat&, const InlineFormat&) = default;
};

// A variant named by a text, or an inline pattern.
struct FormatRef {
  std::variant<std::string, InlineFormat> value;

  friend bool operator==(const FormatRef&, const FormatRef&) = default;
};

struct FormatDefaults {
  std::optional<FormatRef> date;
  std::optional<FormatRef> datetime;
  std::optional<FormatRef> number;
  std::optional<FormatRef> currency;
  std::optional<FormatRef> percentage;
  std::optional<FormatRef> quantity;

  friend bool operator==(const FormatDefaults&, const FormatDefaults&) = default;
};

// Every key stays absent when not written; consumers apply their fallbacks.
struct TemplateDefaults {
  std::optional<std::string> locale;
  std::optional<std::string> currency;
  std::optional<style::Style> style;
  std::optional<FormatDefaults> formats;

  friend bool operator==(const TemplateDefaults&, const TemplateDefaults&) = default;
};
}  // namespace vornask::model
