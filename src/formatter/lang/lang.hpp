// One locale pack: separators, currencies, date patterns, names, eras, units
// and the font packs of a locale; the two built-in packs and overlays.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fontpack/manifest.hpp"
#include "fontpack/pack_file.hpp"
#include "formatter/lang/era.hpp"
#include "formatter/lang/specs.hpp"

namespace vornask::formatter {

std::vector<std::string> default_weekdays();
std::string default_unit_format();
std::string default_percent_format();

template <class T>
using TextMap = std::map<std::string, T, std::less<>>;

struct LangPackError {
  enum class Kind : std::uint8_t { Read, Parse, TooLarge };

  Kind kind = Kind::Parse;
  std::string path;     // Read: the file path, echoed
  std::string source;   // Read: the I/O error's text
  std::string message;  // Parse: the reader's text, echoed
  std::uint64_t len = 0;  // TooLarge
  std::uint64_t cap = fontpack::pack_input_cap;

  static LangPackError read(std::string_view path, std::string_view source);
  static LangPackError parse(std::string_view message);
  static LangPackError too_large(std::uint64_t len);

  std::string text() const;
};

struct LangPack {
  std::string id;
  std::optional<std::string> direction;
  std::optional<std::string> writing_mode;
  std::optional<std::string> currency_default;
  TextMap<std::string> date_formats;
  TextMap<std::string> datetime_formats;
  std::vector<std::string> weekdays_short = default_weekdays();
  std::vector<std::string> weekdays_long;
  std::vector<std::string> months_short;
  std::vector<std::string> months_long;
  std::vector<std::string> day_periods;
  NumberSpec number;
  TextMap<CurrencySpec> currency;
  std::vector<EraSpec> eras;
  std::optional<std::string> era_year_one;
  TextMap<UnitSpec> units;
  std::string unit_format = default_unit_format();
  std::string percent_format = default_percent_format();
  std::optional<fontpack::LocaleFonts> fonts;

  // No value when the id names no built-in pack (the overlay is then not
  // looked at); otherwise the pack, with the overlay merged over it.
  static std::optional<std::expected<LangPack, LangPackError>> builtin(std::string_view id,
                                                                       std::optional<std::string_view> overlay);
  static std::expected<LangPack, LangPackError> from_yaml_str(std::string_view text);
  static std::expected<LangPack, LangPackError> load(const std::filesystem::path& path);

  const UnitSpec* unit(std::string_view key) const;
  std::optional<EraYear> era_for(std::chrono::year_month_day date) const;
  std::span<const std::string> font_pack_ids() const;
  std::span<const std::string> font_fallback() const;
};

}  // namespace vornask::formatter
