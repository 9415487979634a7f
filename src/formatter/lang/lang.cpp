/*
 * Supplies default texts for a locale pack, builds its load errors and answers lookups on a pack
 * that has been read. Each error factory fills just the fields its kind uses, and text() picks the
 * message by kind, so the two must change together. Lookup results point into the pack, which has
 * to outlive them unchanged.
 */
#include "formatter/lang/lang.hpp"

#include "diagnostics/echo.hpp"

namespace vornask::formatter {

std::vector<std::string> default_weekdays() { return {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}; }
std::string default_unit_format() { return "{amount} {unit}"; }
std::string default_percent_format() { return "{amount}%"; }

LangPackError LangPackError::read(std::string_view path, std::string_view source) {
  LangPackError e;
  e.kind = Kind::Read;
  e.path = diagnostics::Echo(path).text();
  e.source = std::string(source);
  return e;
}

LangPackError LangPackError::parse(std::string_view message) {
  LangPackError e;
  e.kind = Kind::Parse;
  e.message = diagnostics::Echo(message).text();
  return e;
}

LangPackError LangPackError::too_large(std::uint64_t len) {
  LangPackError e;
  e.kind = Kind::TooLarge;
  e.len = len;
  return e;
}

std::string LangPackError::text() const {
  switch (kind) {
    case Kind::Read: return "failed to read locale pack file " + path + ": " + source;
    case Kind::Parse: return "failed to parse locale pack: " + message;
    case Kind::TooLarge: return fontpack::over_cap_message(len, cap);
  }
  // Each kind returns above; this covers a value outside the enumerators.
  return {};
}

const UnitSpec* LangPack::unit(std::string_view key) const {
  const auto it = units.find(key);
  return it == units.end() ? nullptr : &it->second;
}

std::optional<EraYear> LangPack::era_for(std::chrono::year_month_day date) const {
  // The qualification is needed: the member of the same name hides the free function.
  return formatter::era_for(eras, date);
}

// A pack without a fonts block gives the same empty span as one with an empty list.
std::span<const std::string> LangPack::font_pack_ids() const {
  return fonts ? std::span<const std::string>(fonts->uses) : std::span<const std::string>();
}

std::span<const std::string> LangPack::font_fallback() const {
  return fonts ? std::span<const std::string>(fonts->fallback) : std::span<const std::string>();
}

}  // namespace vornask::formatter
