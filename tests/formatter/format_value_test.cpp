/*
 * Checks how format_value picks a format for a JSON value and what it reports along the way. The
 * type comes from the field or, without one, from the value. The format name comes from the
 * binding, then the field's display format, then the context's defaults. A name that does not fit
 * still yields text with a warning, while a value that does not fit the type is an error.
 */
#include "formatter/format/format.hpp"

#include <gtest/gtest.h>

#include "packs.hpp"

namespace vornask::formatter {
namespace {

using namespace testing;
using WarningKind = FormatWarning::Kind;

FieldSpec field(FieldType type) {
  FieldSpec spec;
  spec.field_type = type;
  return spec;
}

// An absent field makes format_value infer the type. An absent warning means that none may be
// given, so a stray one fails the case.
struct ValueCase {
  const char* what;
  Value value;
  std::optional<FieldSpec> field;
  std::optional<std::string_view> format;
  const LangPack* pack;
  std::string expected;
  std::optional<WarningKind> warning = std::nullopt;
};

void expect_cases(const std::vector<ValueCase>& cases, const FormatContext& context = {}) {
  for (const auto& c : cases) {
    // An absent field is passed as a null pointer; a present one is borrowed from the case, which
    // lives through the call.
    const auto out = format_value(c.value, c.field ? &*c.field : nullptr, c.format, context, *c.pack);
    ASSERT_TRUE(out) << c.what << ": " << out.error().text();
    EXPECT_EQ(out->text, c.expected) << c.what;
    // Reducing the warning to its kind lets one comparison catch a missing, an unwanted and a
    // wrong warning.
    EXPECT_EQ(out->warning ? std::optional(out->warning->kind) : std::nullopt, c.warning) << c.what;
  }
}

TEST(FormatValue, InfersTheTypeWithoutAField) {
  // Null gives empty text before the field type or the format is looked at, so even `nope` raises
  // no warning. Objects print their keys in sorted order, not in the order written. A string field
  // without labels ignores format names silently.
  expect_cases({
      {"date string", Value("2024-01-15"), std::nullopt, std::nullopt, &ja(), "2024/01/15(月)"},
      {"date-time string", Value("2024-01-15T09:30:00+09:00"), std::nullopt, std::nullopt, &ja(), "2024/01/15(月) 09:30"},
      {"text", Value("hello"), std::nullopt, std::nullopt, &ja(), "hello"},
      {"number", Value(1234.5), std::nullopt, std::nullopt, &en(), "1,234.5"},
      {"boolean", Value(true), std::nullopt, std::nullopt, &en(), "true"},
      {"array", Value(platform::json::Array{Value(std::uint64_t{1}), Value(std::uint64_t{2})}), std::nullopt,
       std::nullopt, &en(), "[1,2]"},
      {"object", Value(platform::json::Object{{"b", Value(1.5)}, {"a", Value("x")}}), std::nullopt, std::nullopt, &en(),
       "{\"a\":\"x\",\"b\":1.5}"},
      {"null", Value(), field(FieldType::currency), "nope", &en(), ""},
      {"number on a string field", Value(std::uint64_t{12}), field(FieldType::string), std::nullopt, &en(), "12"},
      {"unlabelled text ignores names", Value("x"), field(FieldType::string), "long", &en(), "x"},
  });
}

TEST(FormatValue, NumericTypesRequireANumber) {
  // The string `12` is not converted, though its content is numeric.
  for (const auto type : {FieldType::number, FieldType::currency, FieldType::quantity, FieldType::percentage}) {
    const FieldSpec spec = field(type);
    const auto out = format_value(Value("12"), &spec, std::nullopt, {}, en());
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error().text(), "value is not a number");
  }
  // The field is a number, but the format name `date` overrides its type, so the value reaches the
  // date parser and the error is the one for dates.
  const FieldSpec date = field(FieldType::number);
  const auto out = format_value(Value(std::uint64_t{20240115}), &date, "date", {}, en());
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().text(), "value `20240115` is not a valid datetime (RFC 3339 expected)");
}

TEST(FormatValue, LabelsReplaceValuesOfStringFields) {
  FieldSpec spec = field(FieldType::string);
  // Labels are matched on the JSON value including its number kind: the float 1.0 has a label, the
  // integer 1 has not.
  spec.labels = {{Value("a"), "Alpha"}, {Value(1.0), "One"}};
  // `value` bypasses the labels and `default` keeps them. Once a field has labels, an unknown name
  // is worth a warning, and the label is still used.
  expect_cases({
      {"label", Value("a"), spec, std::nullopt, &en(), "Alpha"},
      {"no label", Value("b"), spec, std::nullopt, &en(), "b"},
      {"raw value", Value("a"), spec, "value", &en(), "a"},
      {"default", Value("a"), spec, "default", &en(), "Alpha"},
      {"unknown name", Value("a"), spec, "long", &en(), "Alpha", WarningKind::UnknownVariant},
      {"integer is not the float", Value(std::uint64_t{1}), spec, std::nullopt, &en(), "1"},
      {"float label", Value(1.0), spec, std::nullopt, &en(), "One"},
  });
}

TEST(FormatValue, ChoosesTheFormatFromBindingFieldAndDefaults) {
  // A default is either a name or an inline pattern. Patterns suit only dates, so those on number
  // and percentage are there to be ignored with a warning.
  model::FormatDefaults defaults;
  defaults.currency = model::FormatRef{std::string("symbol")};
  defaults.number = model::FormatRef{model::InlineFormat{"#,##0"}};
  defaults.percentage = model::FormatRef{model::InlineFormat{"yyyy"}};
  defaults.date = model::FormatRef{std::string("long")};
  // A registered name carries its own kind and pattern. `invoice` is declared for datetime and is
  // used below on a date field.
  const model::NamedFormats registry{{"invoice", {model::NamedFormatKind::datetime, "yyyy'年'"}}};
  model::TemplateDefaults template_defaults;
  template_defaults.currency = "USD";
  template_defaults.formats = defaults;
  const FormatContext context = FormatContext::of(template_defaults, registry);

  FieldSpec amount = field(FieldType::currency);
  FieldSpec shown_by_name = amount;
  shown_by_name.display_format = "name";
  FieldSpec fixed = field(FieldType::number);
  fixed.precision = 0;
  FieldSpec zero_digits = fixed;
  // Copied from fixed, so it keeps precision 0, which takes effect once the value is shown as
  // currency.
  zero_digits.currency = "USD";

  // `default` on the binding skips the field's `name` and the document's `symbol` alike, leaving
  // 1,234.50 with no sign. Precision 0 does nothing to a plain number, so 2.5 stays, but as
  // currency 1234.6 rounds to $1,235. The `currency` override on a number field picks up the
  // document's currency default and its USD code.
  expect_cases(
      {
          {"document default", Value(1234.5), amount, std::nullopt, &en(), "$1,234.50"},
          {"field display format", Value(1234.5), shown_by_name, std::nullopt, &en(), "1,234.50 US dollars"},
          {"binding wins", Value(1234.5), shown_by_name, "default", &en(), "1,234.50"},
          {"inline pattern on a number", Value(1234.5), field(FieldType::number), std::nullopt, &en(), "1,234.5",
           WarningKind::PatternIgnored},
          {"number precision is ignored", Value(2.5), fixed, "default", &en(), "2.5"},
          {"number as currency", Value(1234.6), zero_digits, "symbol", &en(), "$1,235"},
          {"type override takes the type's default", Value(1234.5), field(FieldType::number), "currency", &en(),
           "$1,234.50"},
          {"percentage with a pattern default", Value(0.5), field(FieldType::percentage), std::nullopt, &en(), "50%",
           WarningKind::PatternIgnored},
          {"registry name on a date", Value("2024-01-15"), field(FieldType::date), "invoice", &ja(), "2024年"},
          {"date default name", Value("2024-01-15"), field(FieldType::date), std::nullopt, &en(),
           "Monday, January 15, 2024"},
          {"unknown variant on a number", Value(std::uint64_t{3}), field(FieldType::number), "long", &en(), "3",
           WarningKind::UnknownVariant},
      },
      context);
}

TEST(FormatValue, DateTypesOnlyTakeTheirOwnNames) {
  // "date" is a variant of ja-JP date-times, not a type override there.
  const FieldSpec when = field(FieldType::datetime);
  const LangPack bare = formatter::testing::bare("x");
  // The pack's variants are searched before type names: ja() has a `date` variant with the
  // weekday, while the bare pack has none and `date` becomes a switch of type. `compact` exists
  // only among the date formats and still serves a datetime. `string` returns the value untouched.
  expect_cases({
      {"pack variant", Value("2024-01-15T09:05:00Z"), when, "date", &ja(), "2024年1月15日(月)"},
      {"date-only variant", Value("2024-01-15T09:05:00Z"), when, "compact", &ja(), "2024/01/15"},
      {"type override", Value("2024-01-15T09:05:00Z"), when, "date", &bare, "2024-01-15"},
      {"override to text", Value("2024-01-15T09:05:00Z"), when, "string", &ja(), "2024-01-15T09:05:00Z"},
  });
}

TEST(FormatWarning, TextsClipThePayload) {
  // The name is cut to 32 characters so the warning stays short; the code and the unit key below
  // are shorter and appear in full.
  EXPECT_EQ(FormatWarning::unknown_variant(std::string(40, 'v')).text(),
            "format variant `" + std::string(32, 'v') + "\u2026` is not defined; using the default");
  EXPECT_EQ(FormatWarning::unknown_currency("XYZ").text(),
            "currency code `XYZ` has no display data; using the code as its symbol");
  EXPECT_EQ(FormatWarning::unknown_unit("box").text(),
            "unit key `box` is not in the locale pack; rendering the key verbatim");
  EXPECT_EQ(FormatWarning::pattern_ignored().text(),
            "an inline pattern only applies to date/datetime; using the default");
}

}  // namespace
}  // namespace vornask::formatter
