/*
 * Declares how each record of a locale pack is read from YAML: its keys, the members they fill,
 * which keys must be there and the reader for each value. The tables are composed from the inside
 * out: the nested records come first, pack_record joins them, and pack_root wraps the result for
 * lang_pack. The list, map and record wrappers let the same tables serve pack text and a merged
 * overlay, in which a null can stand for an empty value.
 */
#include "formatter/lang/readers.hpp"

#include "fontpack/pack_id.hpp"

namespace vornask::formatter {

namespace {

// The nested records of a pack skip keys they do not know, except the era
// and fonts records, which refuse them.
constexpr auto number_spec = yaml::record<NumberSpec>(
                                 "NumberSpec",
                                 yaml::defaulted("groupSeparator", &NumberSpec::group_separator, yaml::text_value),
                                 yaml::defaulted("decimalSeparator", &NumberSpec::decimal_separator, yaml::text_value),
                                 yaml::defaulted("groupSize", &NumberSpec::group_size, yaml::u32),
                                 yaml::optional("secondaryGroupSize", &NumberSpec::secondary_group_size, yaml::u32))
                                 .ignoring_unknown_keys();

// Required keys are looked for after merging, so an overlay may give just the precision of a
// currency whose symbol the built-in pack already has. A currency that is new in the overlay must
// bring its own symbol.
constexpr auto currency_spec = yaml::record<CurrencySpec>(
                                   "CurrencySpec", yaml::required("symbol", &CurrencySpec::symbol, yaml::text_value),
                                   yaml::optional("name", &CurrencySpec::name, yaml::text),
                                   yaml::optional("precision", &CurrencySpec::precision, yaml::u32),
                                   yaml::defaulted("symbolFormat", &CurrencySpec::symbol_format, yaml::text_value),
                                   yaml::defaulted("nameFormat", &CurrencySpec::name_format, yaml::text_value))
                                   .ignoring_unknown_keys();

// A unit needs "other"; "one" and "format" may be left out.
constexpr auto unit_spec = yaml::record<UnitSpec>("UnitSpec", yaml::optional("one", &UnitSpec::one, yaml::text),
                                                  yaml::required("other", &UnitSpec::other, yaml::text_value),
                                                  yaml::optional("format", &UnitSpec::format, yaml::text))
                               .ignoring_unknown_keys();

// Refuses a bad start while the pack is read, so an EraSpec from a pack holds an existing date.
// "2019-02-30" is valid text but no date, and fails with the message from invalid_start_message.
yaml::Result<EraDate> era_date(yaml::Input in) {
  auto text = yaml::text_value(in);
  if (!text) {
    return yaml::fail(std::move(text.error()));
  }
  if (const auto date = parse_era_date(*text)) {
    return *date;
  }
  return yaml::fail(invalid_start_message(*text));
}

// Unknown keys are refused here, so a misspelled "abbr" is an error instead of an abbreviation
// that silently goes missing.
constexpr auto era_spec = yaml::record<EraSpec>("EraSpec", yaml::required("name", &EraSpec::name, yaml::text_value),
                                                     yaml::optional("abbr", &EraSpec::abbr, yaml::text),
                                                     yaml::required("start", &EraSpec::start, era_date));

// A fonts block has to name both its packs and its default face. In a merged pack, a null "uses"
// reads as an empty list, since seq_value puts "[]" in its place.
constexpr auto locale_fonts = yaml::record<fontpack::LocaleFonts>(
    "LocaleFonts", yaml::required("uses", &fontpack::LocaleFonts::uses, seq_value(fontpack::read_uses)),
    yaml::required("default", &fontpack::LocaleFonts::default_, yaml::text_value),
    yaml::defaulted("fallback", &fontpack::LocaleFonts::fallback, seq_value(yaml::list(yaml::text_value))));

// Lists are replaced whole by an overlay, so one that changes a single month name has to repeat
// the others.
constexpr auto names = seq_value(yaml::list(yaml::text_value));
// Maps merge by key instead, so an overlay can change or add one pattern and keep the rest.
constexpr auto patterns = map_value(text_map(yaml::text_value));

// Only "id" is required. Unknown keys are skipped, so a new LangPack member also needs a row here,
// or its key in a pack has no effect and raises no error.
constexpr auto pack_record = yaml::record<LangPack>(
                                 "LangPack", yaml::required("id", &LangPack::id, yaml::text_value),
                                 yaml::optional("direction", &LangPack::direction, yaml::text),
                                 yaml::optional("writingMode", &LangPack::writing_mode, yaml::text),
                                 yaml::optional("currencyDefault", &LangPack::currency_default, yaml::text),
                                 yaml::defaulted("dateFormats", &LangPack::date_formats, patterns),
                                 yaml::defaulted("datetimeFormats", &LangPack::datetime_formats, patterns),
                                 yaml::defaulted("weekdaysShort", &LangPack::weekdays_short, names),
                                 yaml::defaulted("weekdaysLong", &LangPack::weekdays_long, names),
                                 yaml::defaulted("monthsShort", &LangPack::months_short, names),
                                 yaml::defaulted("monthsLong", &LangPack::months_long, names),
                                 yaml::defaulted("dayPeriods", &LangPack::day_periods, names),
                                 yaml::defaulted("number", &LangPack::number, record_value("NumberSpec", number_spec)),
                                 yaml::defaulted("currency", &LangPack::currency,
                                                 map_value(text_map(record_value("CurrencySpec", currency_spec)))),
                                 yaml::defaulted("eras", &LangPack::eras,
                                                 seq_value(yaml::list(record_value("EraSpec", era_spec)))),
                                 yaml::optional("eraYearOne", &LangPack::era_year_one, yaml::text),
                                 yaml::defaulted("units", &LangPack::units,
                                                 map_value(text_map(record_value("UnitSpec", unit_spec)))),
                                 yaml::defaulted("unitFormat", &LangPack::unit_format, yaml::text_value),
                                 yaml::defaulted("percentFormat", &LangPack::percent_format, yaml::text_value),
                                 yaml::optional("fonts", &LangPack::fonts, record_value("LocaleFonts", locale_fonts)))
                                 .ignoring_unknown_keys();

// An overlay that is just null replaces the whole built-in tree; the null then reads as "{}" and
// fails because "id" is missing. A merged result that is a list is refused under the name given
// here.
constexpr auto pack_root = record_value("LangPack", pack_record);

}  // namespace

yaml::Result<LangPack> lang_pack(yaml::Input in) { return pack_root(in); }

}  // namespace vornask::formatter
