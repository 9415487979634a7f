/*
 * Builds the warning and error records of value formatting, words them as messages, and supplies
 * two helpers the formatting paths share. A record holds only its kind and the quoted text; the
 * sentence is put together when text() is called, so records can be compared and kinds mapped
 * without reading words. A warning travels beside a finished result, while an error takes its
 * place.
 */
#include "formatter/format/format.hpp"

#include "diagnostics/echo.hpp"
#include "formatter/format/money.hpp"

namespace vornask::formatter {

FormatWarning FormatWarning::unknown_variant(std::string_view name) { return {Kind::UnknownVariant, clip(name)}; }
FormatWarning FormatWarning::unknown_currency(std::string_view code) { return {Kind::UnknownCurrency, clip(code)}; }
FormatWarning FormatWarning::unknown_unit(std::string_view key) { return {Kind::UnknownUnit, clip(key)}; }

std::string FormatWarning::text() const {
  switch (kind) {
    case Kind::UnknownVariant: return "format variant `" + payload + "` is not defined; using the default";
    case Kind::UnknownCurrency:
      return "currency code `" + payload + "` has no display data; using the code as its symbol";
    case Kind::UnknownUnit: return "unit key `" + payload + "` is not in the locale pack; rendering the key verbatim";
    case Kind::PatternIgnored: return "an inline pattern only applies to date/datetime; using the default";
  }
  return {};
}

FormatError FormatError::invalid_datetime(std::string_view value_text) {
  return {Kind::InvalidDatetime, diagnostics::Echo::inline_(value_text).text()};
}

std::string FormatError::text() const {
  switch (kind) {
    case Kind::NotANumber: return "value is not a number";
    case Kind::InvalidDatetime: return "value `" + payload + "` is not a valid datetime (RFC 3339 expected)";
  }
  return {};
}

std::optional<FormatWarning> variant_check(const FormatChoice& choice) {
  switch (choice.kind) {
    case FormatChoice::Kind::None: return std::nullopt;
    case FormatChoice::Kind::Pattern: return FormatWarning::pattern_ignored();
    case FormatChoice::Kind::Name:
      // "default" names what the caller already printed, so it passes in silence. Another name,
      // such as "long" on a percentage, yields UnknownVariant carrying that name.
      if (choice.text == "default") {
        return std::nullopt;
      }
      return FormatWarning::unknown_variant(choice.text);
  }
  return std::nullopt;
}

std::string substitute(std::string_view text, std::string_view placeholder, std::string_view value) {
  std::string out;
  out.reserve(text.size());
  while (true) {
    const std::size_t at = text.find(placeholder);
    if (at == std::string_view::npos) {
      out += text;
      return out;
    }
    out += text.substr(0, at);
    out += value;
    // The scan resumes behind the placeholder in the source text, so a placeholder inside `value`
    // is not expanded in the same call. `placeholder` must not be empty, because an empty one
    // would match without advancing.
    text.remove_prefix(at + placeholder.size());
  }
}

}  // namespace vornask::formatter
