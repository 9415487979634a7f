// Locale pack texts, whole and as an overlay of the built-in ja-JP pack,
// then every pack that loads formats a fixed table of values with its own
// date patterns, eras, currencies and units.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "formatter/format/format.hpp"
#include "formatter/lang/lang.hpp"

namespace {

using namespace vornask;
using formatter::LangPack;
using parse::FieldSpec;
using parse::FieldType;
using platform::json::Value;

// At most this many of a pack's own names per table, so one input stays cheap.
constexpr std::size_t names_per_table = 8;

// The list starts with nullopt, the case where the caller names nothing, then takes the fixed
// names, then names from the map in its own order. A map name equal to a fixed one is listed again
// and counts towards the limit.
template <class Map>
std::vector<std::optional<std::string>> names(const Map& map, std::initializer_list<const char*> fixed) {
  std::vector<std::optional<std::string>> out{std::nullopt};
  for (const char* f : fixed) out.emplace_back(f);
  for (const auto& [name, _] : map) {
    // The size already includes the nullopt and the fixed names. With two fixed names it starts at
    // 3 and the loop stops at 11, so exactly eight map names get in.
    if (out.size() > names_per_table + fixed.size()) break;
    out.emplace_back(name);
  }
  return out;
}

// Formats one value through a bare field that carries just the type, currency and unit, and
// appends the outcome to the log: E marks an error, W a warning that came along with a text. An
// error is an accepted outcome here; only a malformed message or text stops the run.
void format_one(std::string& log, const Value& value, FieldType type, std::optional<std::string> format,
                const LangPack& pack, std::optional<std::string> currency = {}, std::optional<std::string> unit = {}) {
  FieldSpec field;
  field.field_type = type;
  field.currency = std::move(currency);
  field.unit = std::move(unit);
  const auto out = formatter::format_value(value, &field, format, {}, pack);
  if (!out) {
    const std::string text = out.error().text();
    fuzz::require_line(text, "a format error on one UTF-8 line");
    log += "E" + text + "\n";
    return;
  }
  fuzz::require(platform::utf8::is_valid(out->text), "formatted text is UTF-8");
  log += out->text + "\n";
  if (out->warning) {
    const std::string text = out->warning->text();
    fuzz::require_line(text, "a format warning on one UTF-8 line");
    log += "W" + text + "\n";
  }
}

std::string format_table(const LangPack& pack) {
  std::string log;
  for (const auto& format : names(pack.date_formats, {"wareki", "wareki-compact"})) {
    // The first two dates lie on either side of the start of the Reiwa era, 1868 is the first year
    // of Meiji, and the last is a leap day.
    for (const char* date : {"2019-05-01", "2019-04-30", "1868-01-01", "0001-01-01", "2024-02-29"}) {
      format_one(log, Value(date), FieldType::date, format, pack);
    }
  }
  for (const auto& format : names(pack.datetime_formats, {"wareki"})) {
    // The second time is the last second of 7 January 1989 in UTC, but already the morning of 8
    // January in Japan, the first day of Heisei.
    for (const char* when : {"2024-01-15T09:05:00+09:00", "1989-01-07T23:59:59Z"}) {
      format_one(log, Value(when), FieldType::datetime, format, pack);
    }
  }
  for (const auto& code : names(pack.currency, {"JPY", "USD", "XXX"})) {
    // A fraction, a negative integer, and a magnitude beyond what any 64-bit integer holds.
    for (const Value& amount : {Value(1234.5), Value(std::int64_t{-12}), Value(1e21)}) {
      format_one(log, amount, FieldType::currency, std::nullopt, pack, code);
    }
  }
  for (const auto& unit : names(pack.units, {"kg"})) {
    format_one(log, Value(12.25), FieldType::quantity, std::nullopt, pack, std::nullopt, unit);
  }
  // The last number is the largest unsigned 64-bit value, which neither a signed 64-bit integer
  // nor a double holds exactly.
  for (const Value& number : {Value(1234567.891), Value(-0.5), Value(std::uint64_t{18446744073709551615u})}) {
    format_one(log, number, FieldType::number, std::nullopt, pack);
    format_one(log, number, FieldType::percentage, std::nullopt, pack);
  }
  return log;
}

std::string run(std::string_view text) {
  std::string log;
  auto note = [&](const std::expected<LangPack, formatter::LangPackError>& pack) {
    if (!pack) {
      const std::string message = pack.error().text();
      fuzz::require_line(message, "a pack error on one UTF-8 line");
      log += "error " + message + "\n";
      return;
    }
    log += format_table(*pack);
  };
  note(LangPack::from_yaml_str(text));
  // The outer value must be present for every input, so an overlay text that fails to load has to
  // show up as an error inside it, which note then logs.
  auto overlaid = LangPack::builtin("ja-JP", text);
  fuzz::require(overlaid.has_value(), "ja-JP is built in");
  note(*overlaid);
  return log;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  const std::string first = run(text);
  // The log holds refusals, warnings and formatted texts alike, so a difference in any of them
  // between the two runs fails here.
  fuzz::require(run(text) == first, "the same pack text gives the same answers");
  return 0;
}
