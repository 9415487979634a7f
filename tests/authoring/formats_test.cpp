// The format catalog, its exemplars and pattern probes, on the built-in
// locale packs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/formats/exemplar.hpp"
#include "authoring/formats/facts.hpp"
#include "authoring/formats/format_catalog.hpp"
#include "authoring/formats/variants.hpp"
#include "parse/parse.hpp"

namespace vornask::authoring::formats {
namespace {

using formatter::LangPack;
using Names = std::vector<std::string>;

// Unwraps two layers, so it suits only ids known to exist. The pack is returned by value, which
// lets a test edit its formats without affecting another test.
LangPack builtin(std::string_view id) { return LangPack::builtin(id, std::nullopt).value().value(); }

// The expectation is not fatal, so the function must still return something: a failed parse is
// recorded and an empty template handed back, and the failed result is never dereferenced.
model::Template parsed(const std::string& text) {
  auto t = parse::parse_template_checked(text);
  EXPECT_TRUE(t) << t.error().to_string();
  return t ? std::move(*t) : model::Template{};
}

// The least a template here needs besides its formats. It starts at column zero, so appending it
// after an indented `formats` block closes that block and opens a new top-level key.
const std::string body = "sections:\n  body: {type: flow}\n";

// Keeps the order of the entry, since the tests compare the order of variants as well as their
// names.
Names names(const FormatTypeEntry& entry) {
  Names out;
  for (const auto& v : entry.variants) out.push_back(v.name);
  return out;
}

Names keys(const formatter::TextMap<std::string>& map) {
  Names out;
  for (const auto& [key, value] : map) out.push_back(key);
  return out;
}

// The text the value formatter gives for one value, as a layout would ask.
std::string direct(const platform::json::Value& value, FieldType type, std::string_view format, const LangPack& pack) {
  parse::FieldSpec field;
  field.field_type = type;
  // Only a quantity gets a unit. The text is compared with the catalog's own examples, so the unit
  // has to match the one used there.
  if (type == FieldType::quantity) field.unit = "item";
  auto r = formatter::format_value(value, &field, format, formatter::FormatContext{}, pack);
  return r ? r->text : std::string();
}

TEST(FormatCatalog, BuiltInPacksWithoutATemplate) {
  for (const char* id : {"ja-JP", "en-US"}) {
    SCOPED_TRACE(id);
    const auto pack = builtin(id);
    const auto catalog = format_catalog(nullptr, pack, {});
    // Fatal on purpose, because the checks below index the types by position: 0 is date, 1
    // datetime, 2 currency, and 3 to 5 the types with a default only.
    ASSERT_EQ(catalog.types.size(), 6u);
    Names types;
    for (const auto& entry : catalog.types) types.push_back(entry.type_name);
    // The extra parentheses keep the commas inside the braces from being split into separate macro
    // arguments.
    EXPECT_EQ(types, (Names{"date", "datetime", "currency", "number", "percentage", "quantity"}));

    // The expected list is the pack's own keys in map order, with `default` added at the end only
    // when the pack does not define it.
    Names date = keys(pack.date_formats);
    if (!pack.date_formats.contains("default")) date.push_back("default");
    EXPECT_EQ(names(catalog.types[0]), date);
    // Datetime variants begin with the pack's datetime keys, then take the date keys not already
    // present, then `default` if neither map has it. With datetime {a} and date {a, b} the list is
    // a, b, default.
    Names datetime = keys(pack.datetime_formats);
    for (const auto& key : keys(pack.date_formats)) {
      if (!pack.datetime_formats.contains(key)) datetime.push_back(key);
    }
    if (!pack.datetime_formats.contains("default") && !pack.date_formats.contains("default")) {
      datetime.push_back("default");
    }
    EXPECT_EQ(names(catalog.types[1]), datetime);

    const auto& currency = catalog.types[2];
    EXPECT_EQ(names(currency), (Names{"default", "symbol", "name"}));
    for (const auto& v : currency.variants) {
      EXPECT_EQ(v.origin, FormatOrigin::Builtin);
      EXPECT_EQ(v.examples.size(), 1u);
    }
    for (std::size_t i = 3; i < 6; ++i) {
      EXPECT_TRUE(catalog.types[i].default_only);
      EXPECT_EQ(names(catalog.types[i]), Names{"default"});
    }
    EXPECT_FALSE(catalog.types[0].default_only);
    EXPECT_EQ(catalog.types[5].variants[0].examples.size(), 2u);

    // Every example is what the formatter itself prints for the exemplar.
    for (const auto& entry : catalog.types) {
      const auto type = *FieldType::from_name(entry.type_name);
      const auto values = exemplar::values(type);
      for (const auto& v : entry.variants) {
        ASSERT_EQ(v.examples.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
          EXPECT_EQ(v.examples[i], direct(values[i], type, v.name, pack)) << entry.type_name << " " << v.name;
        }
        // A variant drops the time when two exemplar moments print as the same text. The type test
        // comes first, so the flag must be false for every type but datetime.
        EXPECT_EQ(v.drops_time, type == FieldType::datetime &&
                                    direct(platform::json::Value(exemplar::instant), type, v.name, pack) ==
                                        direct(platform::json::Value(exemplar::other_time), type, v.name, pack));
      }
    }
  }
}

TEST(FormatCatalog, DateVariantsOfAPackNeverDropTheTimeAndDatetimeOnesMay) {
  const auto pack = builtin("en-US");
  const auto catalog = format_catalog(nullptr, pack, {});
  for (const auto& v : catalog.types[0].variants) EXPECT_FALSE(v.drops_time) << v.name;
  // Records that at least one borrowed date format was seen. Without it the loop could match
  // nothing and the test would pass without checking anything.
  bool some = false;
  for (const auto& v : catalog.types[1].variants) {
    if (pack.date_formats.contains(v.name) && !pack.datetime_formats.contains(v.name)) {
      EXPECT_TRUE(v.drops_time) << v.name;
      some = true;
    }
  }
  EXPECT_TRUE(some);
}

TEST(FormatCatalog, RegistryNames) {
  auto pack = builtin("ja-JP");
  // Must hold before the next line, which dereferences the first entry of the map.
  ASSERT_FALSE(pack.datetime_formats.empty());
  const std::string pack_key = pack.datetime_formats.begin()->first;
  std::string formats = "formats:\n";
  // The name is borrowed from the pack on purpose, so that template and pack define the same
  // variant and the catalog has to choose between them.
  formats += "  \"" + pack_key + "\": {type: datetime, pattern: \"HH\"}\n";
  // YAML decodes the escape in the double-quoted key to a bell character, giving a name with a
  // control character in it.
  formats += "  \"bell\\a\": {type: date, pattern: \"yyyy\"}\n";
  formats += "  \"" + std::string(201, 'l') + "\": {type: date, pattern: \"yyyy\"}\n";
  // The 300 names run from d1000 to d1299. All have four digits, so text order and numeric order
  // agree.
  for (int i = 0; i < 300; ++i) formats += "  d" + std::to_string(1000 + i) + ": {type: date, pattern: \"yyyy\"}\n";
  const auto t = parsed(formats + body);

  const auto date = variants::registry_names(t, FieldType::date);
  // The list stops at 256 names, so the last is 1000 + 255 = 1255. The bell name would come before
  // d1000 both as declared and in text order, so finding d1000 in front shows that it was left
  // out.
  ASSERT_EQ(date.size(), 256u);
  EXPECT_EQ(date.front(), "d1000");
  EXPECT_EQ(date.back(), "d1255");
  EXPECT_EQ(variants::registry_names(t, FieldType::datetime), Names{pack_key});
  EXPECT_TRUE(variants::registry_names(t, FieldType::number).empty());

  const auto catalog = format_catalog(&t, pack, {});
  const auto& datetime = catalog.types[1].variants;
  ASSERT_FALSE(datetime.empty());
  EXPECT_EQ(datetime[0].name, pack_key);
  EXPECT_EQ(datetime[0].origin, FormatOrigin::Registry);
  EXPECT_EQ(datetime[0].examples, Names{"14"});
  // Counts how often the shared name occurs: the template's entry replaces the pack's instead of
  // standing beside it.
  std::size_t listed = 0;
  for (const auto& v : datetime) listed += v.name == pack_key;
  EXPECT_EQ(listed, 1u);
  for (const auto& v : catalog.types[0].variants) EXPECT_EQ(v.name.find('\a'), std::string::npos);
}

TEST(FormatCatalog, APackDefaultIsThePacks) {
  auto pack = builtin("en-US");
  // With a default of its own, the pack leaves no place for a built-in one, so the variants are as
  // many as the pack's date formats.
  pack.date_formats["default"] = "yyyy";
  const auto entry = variants::type_entry(FieldType::date, nullptr, pack, FormatSettings{});
  for (const auto& v : entry.variants) EXPECT_NE(v.origin, FormatOrigin::Builtin) << v.name;
  EXPECT_EQ(entry.variants.size(), pack.date_formats.size());
}

TEST(FormatCatalog, Probes) {
  const auto pack = builtin("ja-JP");
  std::vector<pattern::PatternProbe> probes;
  probes.push_back({"yyyy", {pattern::ProbeType::Date}});
  probes.push_back({std::string(257, 'y'), {pattern::ProbeType::Date}});
  probes.push_back({std::string(256, 'y'), {pattern::ProbeType::Datetime}});
  // 257 characters of three bytes each are still too long; 256 are not.
  std::string kana;
  for (int i = 0; i < 256; ++i) kana += "\u3042";
  probes.push_back({kana, {pattern::ProbeType::Date}});
  probes.push_back({kana + "\u3042", {pattern::ProbeType::Date}});
  while (probes.size() < 17) probes.push_back({"HH:mm", {pattern::ProbeType::Datetime}});
  // The list holds 17 probes: five built by hand at 0 to 4 and `HH:mm` at 5 to 16. Results keep
  // the same positions. Index 15 is the last one answered and 16 is skipped, so the patterns
  // refused for length at 1 and 4 still count towards the limit of 16.
  const auto catalog = format_catalog(nullptr, pack, probes);
  ASSERT_EQ(catalog.probes.size(), 17u);
  EXPECT_EQ(catalog.probes[0], (ProbeResult{"2026", std::nullopt, ProbeOutcome::Answered}));
  EXPECT_EQ(catalog.probes[1], (ProbeResult{"", std::nullopt, ProbeOutcome::PatternTooLong}));
  EXPECT_EQ(catalog.probes[2].outcome, ProbeOutcome::Answered);
  EXPECT_FALSE(catalog.probes[2].text.empty());
  EXPECT_EQ(catalog.probes[3].outcome, ProbeOutcome::Answered);
  EXPECT_EQ(catalog.probes[4].outcome, ProbeOutcome::PatternTooLong);
  EXPECT_EQ(catalog.probes[15], (ProbeResult{"14:05", std::nullopt, ProbeOutcome::Answered}));
  EXPECT_EQ(catalog.probes[16], (ProbeResult{"", std::nullopt, ProbeOutcome::Skipped}));
}

TEST(FormatCatalog, ProbeTypesAndErrors) {
  EXPECT_EQ(pattern::ProbeType::from_name("date"), pattern::ProbeType{pattern::ProbeType::Date});
  EXPECT_EQ(pattern::ProbeType::from_name("datetime"), pattern::ProbeType{pattern::ProbeType::Datetime});
  // Matching is exact: a capital letter, a hyphen or an empty name is refused.
  for (const char* name : {"number", "Date", "date-time", ""}) EXPECT_FALSE(pattern::ProbeType::from_name(name));
  EXPECT_EQ((pattern::ProbeError{pattern::ProbeError::Kind::NoPatternForm, "number", 0}.text()),
            "`number` has no pattern form; probe `date` or `datetime`");
  EXPECT_EQ((pattern::ProbeError{pattern::ProbeError::Kind::TooManyProbes, {}, 17}.text()),
            "17 probes requested; at most 16 are answered");
}

TEST(LocaleFacts, SamplesOfAPack) {
  const auto pack = builtin("en-US");
  const auto facts = facts::locale_facts(nullptr, pack);
  using platform::json::Value;
  EXPECT_EQ(facts.locale, "en-US");
  EXPECT_EQ(facts.currency, pack.currency_default);
  EXPECT_EQ(facts.date, variants::render_one(Value(exemplar::instant), FieldType::date, std::nullopt, pack, {}));
  EXPECT_EQ(facts.number, "12,345,678.9");
  EXPECT_FALSE(facts.money.empty());

  // The template's settings reach the renderings.
  const auto t = parsed("defaults: {formats: {date: {pattern: \"yyyy!\"}}}\n" + body);
  // The exclamation mark is copied through from the pattern, so the result can only come from the
  // template's setting and not from the pack's own date format.
  EXPECT_EQ(facts::locale_facts(&t, pack).date, "2026!");
}

}  // namespace
}  // namespace vornask::authoring::formats
