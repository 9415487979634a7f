/*
 * Checks how locale packs come to be: picked by id from the built-in ones with an optional YAML
 * overlay merged in, parsed from a YAML string, or loaded from a file. Two helpers unwrap the
 * nested result of a built-in lookup, one for cases that must succeed and one for refusals, so the
 * tests can compare plain fields or error texts. The overlay tests pin down the merge rules and
 * the size cap, and the string tests pin down defaults, required fields and the wording of
 * refusals. The tests share no mutable state and can run in any order.
 */
#include "formatter/lang/lang.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "formatter/lang/builtin.hpp"
#include "support/temp_dir.hpp"

namespace vornask::formatter {
namespace {

using Kind = LangPackError::Kind;

// The outer optional is empty when no pack has this id, and the inner result holds either the pack
// or an error. A miss at either level is recorded as a non-fatal failure and a default pack is
// returned, so the calling test goes on and may report further mismatches that follow from the
// first.
LangPack builtin(std::string_view id, std::optional<std::string_view> overlay = std::nullopt) {
  auto pack = LangPack::builtin(id, overlay);
  EXPECT_TRUE(pack.has_value()) << id;
  EXPECT_TRUE(pack && pack->has_value()) << (pack && !pack->has_value() ? pack->error().text() : "");
  return pack && *pack ? std::move(**pack) : LangPack{};
}

// Counterpart of the helper above: the id must be known and the overlay must make the pack fail.
// If the pack loads after all, the failure is recorded and a default error comes back, so the
// caller's checks on kind and text still have something to read.
LangPackError builtin_error(std::string_view id, std::string_view overlay) {
  auto pack = LangPack::builtin(id, overlay);
  EXPECT_TRUE(pack && !pack->has_value()) << overlay;
  return pack && !*pack ? pack->error() : LangPackError{};
}

// A std::span has no equality operator, so the list is copied into a vector that can be compared
// with an expected one and printed on a mismatch.
std::vector<std::string> ids(std::span<const std::string> list) { return {list.begin(), list.end()}; }

TEST(BuiltinPack, SelectsByIdWithAsciiCaseFolded) {
  // The language alone and the full tag select the same pack, and the pack reports its full id
  // whichever spelling was asked for.
  for (const char* id : {"ja", "ja-JP", "JA-jp", "Ja"}) {
    EXPECT_EQ(builtin(id).id, "ja-JP") << id;
  }
  for (const char* id : {"en", "en-US", "EN-us"}) {
    EXPECT_EQ(builtin(id).id, "en-US") << id;
  }
  // Near misses that must not be mended: an underscore for the hyphen, outer spaces, another
  // region, the empty id, and a word opening with a non-ASCII character, which ASCII folding
  // leaves alone.
  for (const char* id : {"ja_JP", " ja", "ja ", "en-GB", "", "jp", "\xEF\xBD\x8A\x61"}) {
    // No pack, and the overlay (not YAML at all here) is never looked at.
    EXPECT_FALSE(LangPack::builtin(id, "{{{ not yaml").has_value()) << id;
  }
  // The raw text lookup does not take the short id that LangPack::builtin accepts above.
  EXPECT_EQ(builtin_yaml("ja"), std::nullopt);
}

TEST(BuiltinPack, JapaneseHoldsErasYearOneAndFonts) {
  const LangPack ja = builtin("ja-JP");
  EXPECT_EQ(ja.currency_default, "JPY");
  EXPECT_EQ(ja.era_year_one, "元");
  EXPECT_EQ(ja.unit_format, "{amount}{unit}");
  ASSERT_EQ(ja.eras.size(), 5u);
  // Field-by-field comparison also fixes the order, oldest era first, and the exact start day of
  // each.
  const std::vector<EraSpec> expected{{"明治", "M", {1868, 10, 23}}, {"大正", "T", {1912, 7, 30}},
                                           {"昭和", "S", {1926, 12, 25}}, {"平成", "H", {1989, 1, 8}},
                                           {"令和", "R", {2019, 5, 1}}};
  EXPECT_EQ(ja.eras, expected);
  EXPECT_EQ(ids(ja.font_pack_ids()), (std::vector<std::string>{"biz-ud", "ipamj-mincho", "noto-sans-mono"}));
  EXPECT_EQ(ids(ja.font_fallback()), (std::vector<std::string>{"ipamj-mincho"}));
  EXPECT_EQ(ja.fonts->default_, "biz-udp-gothic");
  EXPECT_EQ(ja.currency.size(), 25u);
  EXPECT_EQ(ja.currency.at("CNY").symbol, "￥");
  EXPECT_EQ(ja.currency.at("XOF").symbol, "F\u202f" "CFA");
  EXPECT_EQ(ja.units.at("item").other, "点");
  // With no singular word, an amount of one takes the same word as other amounts.
  EXPECT_FALSE(ja.units.at("item").one);
  EXPECT_EQ(ja.number, NumberSpec{});
}

TEST(BuiltinPack, EnglishHasNoErasAndNoFallback) {
  const LangPack en = builtin("en");
  EXPECT_EQ(en.id, "en-US");
  EXPECT_EQ(en.currency_default, "USD");
  EXPECT_TRUE(en.eras.empty());
  EXPECT_FALSE(en.era_year_one);
  EXPECT_EQ(ids(en.font_pack_ids()), (std::vector<std::string>{"noto-sans", "noto-sans-mono"}));
  // Having fonts does not imply a fallback: this list is empty although the pack names two font
  // packs.
  EXPECT_TRUE(en.font_fallback().empty());
  EXPECT_EQ(en.currency.size(), 25u);
  EXPECT_EQ(en.currency.at("CNY").symbol, "¥");
  // The trailing space is part of the symbol. It is what keeps the code apart from the digits when
  // the symbol is put in front of an amount.
  EXPECT_EQ(en.currency.at("KES").symbol, "KES ");
  for (const auto& [code, spec] : en.currency) {
    // No entry sets its own digit count, so an amount's precision has to come from elsewhere; a
    // value added here would override it.
    EXPECT_FALSE(spec.precision) << code;
    EXPECT_EQ(spec.name_format, "{amount} {name}") << code;
  }
  EXPECT_EQ(en.months_long.at(11), "December");
  EXPECT_EQ(en.day_periods, (std::vector<std::string>{"AM", "PM"}));
}

TEST(Overlay, MergesMappingsKeyByKeyAndReplacesEverythingElse) {
  // The overlay gives just the name, so the symbol and the name template must still come from the
  // built-in entry, and the count of 25 shows that no sibling entry was lost.
  const LangPack named = builtin("ja", "currency:\n  JPY:\n    name: \"日本円\"\n");
  EXPECT_EQ(named.currency.at("JPY").name, "日本円");
  EXPECT_EQ(named.currency.at("JPY").symbol, "¥");
  EXPECT_EQ(named.currency.at("JPY").name_format, "{amount}{name}");
  EXPECT_EQ(named.currency.size(), 25u);

  // Lists are swapped as a whole: two weekdays replace the old ones without filling up from the
  // base. A null removes the optional font record, and the id may change because the pack has been
  // selected by then. The year-one word is a key of its own, so emptying the eras leaves it in
  // place.
  const LangPack lists = builtin("ja", "weekdaysShort: [a, b]\neras: []\nfonts: ~\nid: custom\nextra: {deep: [1, {x: 2}]}\n");
  EXPECT_EQ(lists.weekdays_short, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(lists.eras.empty());
  EXPECT_FALSE(lists.fonts);
  EXPECT_TRUE(lists.font_pack_ids().empty());
  EXPECT_TRUE(lists.font_fallback().empty());
  EXPECT_EQ(lists.id, "custom");
  EXPECT_EQ(lists.era_year_one, "元");

  // Null stands for an empty map or list on a merged pack.
  const LangPack emptied = builtin("en", "currency: ~\nmonthsLong: ~\nnumber: {groupSize: 4}\n");
  EXPECT_TRUE(emptied.currency.empty());
  EXPECT_TRUE(emptied.months_long.empty());
  // A partial mapping changes just the key it names: the group size becomes 4 while the separator
  // stays as it was.
  EXPECT_EQ(emptied.number.group_size, 4u);
  EXPECT_EQ(emptied.number.group_separator, ",");

  // New entries join existing maps; an anchored value used twice stays one node.
  const LangPack added = builtin("en", "units:\n  box: &b {one: box, other: boxes}\n  crate: *b\n");
  // The built-in unit must survive next to the two added ones.
  EXPECT_EQ(added.units.at("item").other, "items");
  EXPECT_EQ(added.units.at("crate").other, "boxes");

  // Content that the records skip is not read, so a tag in it is no fault.
  const LangPack skipped = builtin("en", "extra: !foo {a: 1}\ncurrency: {USD: {note: !memo [x]}}\n");
  EXPECT_EQ(skipped.currency.at("USD").symbol, "$");
  EXPECT_EQ(skipped.id, "en-US");

  // Texts survive the merge byte for byte, whatever they hold.
  const LangPack texts = builtin("en", "dayPeriods: [\"a\\u0085b\\u2028c\\uFEFF\", \"x\\ty\\\"\\\\\", \"\\0\\x7f\", 日本]\n");
  // The texts cover control characters, Unicode line breaks, a byte order mark, quotes and
  // backslashes, which a careless write and re-read would alter. The third one is built with an
  // explicit length because a plain literal would end at its zero byte.
  EXPECT_EQ(texts.day_periods,
            (std::vector<std::string>{"a\u0085b\u2028c\uFEFF", "x\ty\"\\", std::string("\0\x7f", 2), "日本"}));
}

TEST(Overlay, FailuresOfTheMergedPack) {
  // A case without a message is checked for its error kind alone; some of those messages are
  // checked in part after the loop.
  struct Case {
    std::string overlay;
    std::optional<std::string> message;
  };
  const std::string enum_input = "untagged and internally tagged enums do not support enum input";
  // An overlay with no content is not the same as no overlay. It counts as a null document that
  // replaces the whole base mapping, so even the id is gone and the error names it as missing.
  // Further down, a top-level list replaces the mapping in the same way.
  const Case cases[] = {
      {"", "failed to parse locale pack: missing field `id`"},
      {"# only a comment\n", "failed to parse locale pack: missing field `id`"},
      {"unitFormat: ~", std::nullopt},
      {"id: 5", std::nullopt},
      {"currency: {XYZ: {name: x}}", std::nullopt},
      {"- a\n- b\n", std::nullopt},
      {"a: [", std::nullopt},
      {"1: x", std::nullopt},
      {"weekdaysShort: [1, 2]", std::nullopt},
      // A tag on a value that is read is refused.
      {"percentFormat: !pct '{amount} %'", "failed to parse locale pack: " + enum_input},
      {"percentFormat: !<pct> '{amount} %'", "failed to parse locale pack: " + enum_input},
      {"number: {groupSize: !n 4}", "failed to parse locale pack: " + enum_input},
      {"weekdaysShort: [a, !d b]", "failed to parse locale pack: " + enum_input},
  };
  for (const auto& c : cases) {
    const auto error = builtin_error("ja-JP", c.overlay);
    EXPECT_EQ(error.kind, Kind::Parse) << c.overlay;
    if (c.message) {
      EXPECT_EQ(error.text(), *c.message);
    }
  }
  // The same shape of overlay works for JPY, where the base supplies the symbol. A new code has no
  // base entry to fall back on, so the required symbol is missing.
  EXPECT_NE(builtin_error("en", "currency: {XYZ: {name: x}}").text().find("missing field `symbol`"), std::string::npos);
  EXPECT_NE(builtin_error("en", "- a\n").text().find("struct LangPack"), std::string::npos);
  EXPECT_NE(builtin_error("en", "1: x").text().find("field identifier"), std::string::npos);
  // A merged value holds typed scalars; the text of a pack reads any scalar as text.
  EXPECT_EQ(LangPack::from_yaml_str("id: x\nweekdaysShort: [1, 2]")->weekdays_short,
            (std::vector<std::string>{"1", "2"}));
}

TEST(Overlay, HoldsTheInputCap) {
  // One byte over the cap. The text is also broken YAML, so getting the size error and not a parse
  // error shows that the size is checked first.
  std::string overlay(fontpack::pack_input_cap + 1, '{');
  const auto error = builtin_error("en", overlay);
  EXPECT_EQ(error.kind, Kind::TooLarge);
  EXPECT_EQ(error.text(), "pack is 16777217 bytes, over the 16777216-byte input cap");
  overlay.assign(fontpack::pack_input_cap, ' ');
  // The replacement is nine bytes long, like the range it replaces, so the text stays exactly at
  // the cap, which is still accepted. The trailing hash turns the remaining spaces into a comment.
  overlay.replace(0, 9, "id: big\n#");
  EXPECT_EQ(builtin("en", overlay).id, "big");
}

TEST(FromYamlStr, DefaultsOfAPackHoldingOnlyItsId) {
  const auto pack = LangPack::from_yaml_str("id: x\nunknown: {a: [1, 2, {b: c}]}\n");
  ASSERT_TRUE(pack) << pack.error().text();
  // The short weekday names are the one list with a default; the other lists stay empty when the
  // pack does not give them.
  EXPECT_EQ(pack->weekdays_short, default_weekdays());
  EXPECT_EQ(pack->weekdays_short.front(), "Sun");
  EXPECT_TRUE(pack->weekdays_long.empty() && pack->months_short.empty() && pack->months_long.empty());
  EXPECT_TRUE(pack->day_periods.empty() && pack->date_formats.empty() && pack->datetime_formats.empty());
  EXPECT_TRUE(pack->currency.empty() && pack->units.empty() && pack->eras.empty());
  EXPECT_EQ(pack->unit_format, "{amount} {unit}");
  EXPECT_EQ(pack->percent_format, "{amount}%");
  EXPECT_EQ(pack->number, NumberSpec{});
  EXPECT_FALSE(pack->fonts || pack->direction || pack->currency_default || pack->era_year_one);
}

TEST(FromYamlStr, ReadsNestedRecordsLenientlyOrStrictly) {
  // Null reads as absent for optional fields, while an empty string is kept as a value and does
  // not bring back the default separator. Unknown keys in the number and currency records are
  // skipped.
  const auto pack = LangPack::from_yaml_str(
      "id: x\ndirection: ~\nnumber: {groupSeparator: '', groupSize: 2, secondaryGroupSize: ~, other: 1}\n"
      "currency: {EUR: {symbol: E, name: ~, precision: 1, spare: true}}\n"
      "units: {kg: {other: kg, one: ~, format: ~}}\n"
      "eras: [{name: A, start: '-0660-02-11'}]\n");
  ASSERT_TRUE(pack) << pack.error().text();
  EXPECT_FALSE(pack->direction);
  EXPECT_EQ(pack->number.group_separator, "");
  EXPECT_EQ(pack->number.group_size, 2u);
  EXPECT_FALSE(pack->number.secondary_group_size);
  EXPECT_EQ(pack->currency.at("EUR").precision, 1u);
  EXPECT_FALSE(pack->currency.at("EUR").name);
  EXPECT_EQ(pack->currency.at("EUR").symbol_format, "{symbol}{amount}");
  EXPECT_EQ(pack->unit("kg")->other, "kg");
  // An unknown unit gives a null pointer, so callers must test it before use.
  EXPECT_EQ(pack->unit("g"), nullptr);
  // A leading minus belongs to the year and is not taken for a separator, so dates before year
  // zero can be written.
  EXPECT_EQ(pack->eras.at(0).start, (EraDate{-660, 2, 11}));
}

TEST(FromYamlStr, RefusalsNameTheFailingKey) {
  struct Case {
    const char* text;
    const char* contains;
  };
  // Era and font records refuse unknown keys, unlike the lenient ones above. Dates are checked
  // against the calendar, not just for shape: 2019-02-30 is refused because February 2019 has 28
  // days. The last case expects an empty substring, which matches any text, so it checks just the
  // refusal, its kind and the prefix.
  const Case cases[] = {
      {"direction: ltr", "missing field `id`"},
      {"", "missing field `id`"},
      {"id: a\nid: b", "duplicate field `id`"},
      {"id: x\nnumber: {groupSize: 3, groupSize: 4}", "number: duplicate field `groupSize`"},
      {"id: x\ncurrency: {USD: {symbol: $, symbol: US$}}", "duplicate field `symbol`"},
      {"id: x\nfonts: {uses: [], default: a, default: b}", "duplicate field `default`"},
      {"id: x\nnumber: {groupSize: -1}", "u32"},
      {"id: x\ncurrency: {USD: {name: dollars}}", "missing field `symbol`"},
      {"id: x\ncurrency: {USD: {symbol: ~}}", "invalid type"},
      {"id: x\nunits: {kg: {one: kg}}", "missing field `other`"},
      {"id: x\neras: [{name: A, start: 2019-02-30}]", "invalid era start date `2019-02-30` (yyyy-mm-dd expected)"},
      {"id: x\neras: [{name: A, start: 2019/05/01}]", "invalid era start date `2019/05/01` (yyyy-mm-dd expected)"},
      {"id: x\neras: [{name: A, start: 2019-05-01, kind: x}]", "unknown field `kind`"},
      {"id: x\neras: [{start: 2019-05-01}]", "missing field `name`"},
      {"id: x\nfonts: {default: a}", "missing field `uses`"},
      {"id: x\nfonts: {}", "missing field `uses`"},
      {"id: x\nfonts: {uses: [], default: a, extra: 1}", "unknown field `extra`"},
      {"id: x\nfonts: [a]", "struct LocaleFonts"},
      {"id: x\nfonts: {uses: [ok, 'bad id'], default: a}",
       "font pack id `bad id` is not a valid pack id (allowed: letters, digits, `-`, `_`; 1-64 characters)"},
      {"id: x\nfonts: {uses: [''], default: a}", "font pack id `` is not a valid pack id"},
      {"id: x\nfonts: {uses: [null], default: a}", "fonts.uses[0]: invalid type: unit value, expected a string"},
      {"[1, 2]", "struct LangPack"},
      {"id: x\n---\nid: y\n", ""},
  };
  for (const auto& c : cases) {
    const auto pack = LangPack::from_yaml_str(c.text);
    // Fatal on purpose: the lines below read the error, which exists only when parsing failed.
    ASSERT_FALSE(pack) << c.text;
    EXPECT_EQ(pack.error().kind, Kind::Parse);
    EXPECT_TRUE(pack.error().text().starts_with("failed to parse locale pack: ")) << pack.error().text();
    EXPECT_NE(pack.error().text().find(c.contains), std::string::npos) << c.text << " -> " << pack.error().text();
  }
  // One character over the limit of 64. The message shows the first 64 characters and an ellipsis,
  // so an overlong id cannot flood it, and the check after it shows that exactly 64 are accepted.
  const std::string long_id(65, 'a');
  const auto pack = LangPack::from_yaml_str("id: x\nfonts: {uses: [" + long_id + "], default: a}");
  ASSERT_FALSE(pack);
  EXPECT_NE(pack.error().text().find("`" + std::string(64, 'a') + "\u2026`"), std::string::npos);
  EXPECT_TRUE(LangPack::from_yaml_str("id: x\nfonts: {uses: [" + std::string(64, 'a') + "], default: a}"));
}

TEST(LoadPack, ReportsTheFileThatCannotBeRead) {
  const vornask::testing::TempDir dir;
  const auto loaded = LangPack::load(dir.write("fr-FR.yml", "id: fr-FR\n"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->id, "fr-FR");
  // Passing the directory itself gives a path that exists but is not a regular file, with no need
  // to change permissions.
  const auto error = LangPack::load(dir.path());
  ASSERT_FALSE(error);
  EXPECT_EQ(error.error().kind, Kind::Read);
  EXPECT_EQ(error.error().text(),
            "failed to read locale pack file " + dir.path().string() + ": not a regular file; refused unread");
}

}  // namespace
}  // namespace vornask::formatter
