/*
 * Checks how amounts of money, quantities and percentages become text under a locale pack, and
 * which warning comes with the text. Tables of cases run against the two shared built-in packs,
 * while tests that need special settings alter a bare pack of their own. Most tests call the
 * currency and quantity formatters directly; the last goes through the general value formatter to
 * see how a field's type, unit and precision steer it.
 */
#include "formatter/format/money.hpp"

#include <gtest/gtest.h>

#include "formatter/format/format.hpp"
#include "packs.hpp"

namespace vornask::formatter {
namespace {

using namespace testing;
using WarningKind = FormatWarning::Kind;

// One row shape serves both tables; the quantity test puts the unit into the code field. The last
// two fields have defaults so that most rows can leave them out, but a row that sets a precision
// must spell out the warning before it.
struct MoneyCase {
  const char* what;
  double x;
  const LangPack* pack;
  std::optional<std::string_view> code;
  std::optional<std::string_view> format;
  std::string expected;
  std::optional<WarningKind> warning = std::nullopt;
  std::optional<std::uint32_t> precision = std::nullopt;
};

TEST(FormatCurrency, PrintsSymbolsNamesAndDigitsOfBothPacks) {
  // Yen print no decimals, so both yen ties go to the even neighbour: 1234.5 gives 1,234 and
  // 1235.5 gives 1,236. A true negative zero loses its sign, but -0.001 keeps it after rounding to
  // zero. The sign stands before the symbol. An unknown code falls back to two decimals and is
  // printed itself, and it causes a warning only when a symbol or name was asked for.
  const MoneyCase cases[] = {
      {"JPY ties to even", 1234.5, &ja(), "JPY", "symbol", "¥1,234"},
      {"JPY rounds up", 1235.5, &ja(), "JPY", "symbol", "¥1,236"},
      {"no choice", 1234.5, &en(), "USD", std::nullopt, "1,234.50"},
      {"symbol", 1234.5, &en(), "USD", "symbol", "$1,234.50"},
      {"name", 1234.5, &en(), "USD", "name", "1,234.50 US dollars"},
      {"negative symbol", -1234.5, &en(), "USD", "symbol", "-$1,234.50"},
      {"negative name", -1234.5, &en(), "USD", "name", "-1,234.50 US dollars"},
      {"negative zero", -0.0, &en(), "USD", "symbol", "$0.00"},
      {"rounds to zero keeps sign", -0.001, &en(), "USD", "symbol", "-$0.00"},
      {"ja name", 1234.5, &ja(), "EUR", "name", "1,234.50ユーロ"},
      {"ja fullwidth yuan", 10, &ja(), "CNY", "symbol", "￥10.00"},
      {"en yuan", 10, &en(), "CNY", "symbol", "¥10.00"},
      {"ja yen name", 1234, &ja(), "JPY", "name", "1,234円"},
      {"three digits", 1.5, &en(), "JOD", "symbol", "JOD 1.500"},
      {"space before amount", 10, &en(), "KES", "symbol", "KES 10.00"},
      {"narrow no-break space", 1000, &en(), "XOF", "symbol", "F\u202f" "CFA1,000"},
      {"field precision", 1234.6, &en(), "USD", "symbol", "$1,235", std::nullopt, 0},
      {"unknown symbol", 1234.5, &en(), "XYZ", "symbol", "XYZ 1,234.50", WarningKind::UnknownCurrency},
      {"unknown name", 1234.5, &en(), "XYZ", "name", "1,234.50 XYZ", WarningKind::UnknownCurrency},
      {"unknown without choice", 1234.5, &en(), "XYZ", std::nullopt, "1,234.50"},
      {"code is case-sensitive", 1234.5, &en(), "usd", "symbol", "usd 1,234.50", WarningKind::UnknownCurrency},
      {"default", 1234.5, &en(), "USD", "default", "1,234.50"},
      {"unknown variant", 1234.5, &en(), "USD", "long", "1,234.50", WarningKind::UnknownVariant},
  };
  for (const auto& c : cases) {
    const auto choice = c.format ? FormatChoice::name(*c.format) : FormatChoice::none();
    const auto out = format_currency(c.x, {c.code, c.precision}, std::nullopt, choice, *c.pack);
    EXPECT_EQ(out.text, c.expected) << c.what;
    // Reducing the warning to its optional kind makes an unexpected warning fail as surely as a
    // missing one.
    EXPECT_EQ(out.warning ? std::optional(out.warning->kind) : std::nullopt, c.warning) << c.what;
  }
}

TEST(FormatCurrency, TakesTheCodeFromFieldDocumentPackThenJpy) {
  // Each call takes away the source that won before. The bare pack has no default currency, which
  // leaves the fixed last resort.
  EXPECT_EQ(currency_code("EUR", "USD", en()), "EUR");
  EXPECT_EQ(currency_code(std::nullopt, "GBP", en()), "GBP");
  EXPECT_EQ(currency_code(std::nullopt, std::nullopt, en()), "USD");
  EXPECT_EQ(currency_code(std::nullopt, std::nullopt, formatter::testing::bare("x")), "JPY");
}

TEST(FormatCurrency, PackPrecisionYieldsToTheField) {
  LangPack pack = formatter::testing::bare("x");
  pack.currency["USD"].symbol = "$";
  pack.currency["USD"].precision = 3;
  EXPECT_EQ(format_currency(1.5, {"USD", std::nullopt}, std::nullopt, FormatChoice::none(), pack).text, "1.500");
  EXPECT_EQ(format_currency(1.5, {"USD", 1}, std::nullopt, FormatChoice::none(), pack).text, "1.5");
  // A symbol holding "{amount}" is filled too.
  pack.currency["USD"].symbol = "[{amount}]";
  // The symbol goes into its template first, giving "[{amount}]{amount}", and then every amount
  // placeholder is filled, so the 2 appears twice.
  EXPECT_EQ(format_currency(2, {"USD", 0}, std::nullopt, FormatChoice::name("symbol"), pack).text, "[2]2");
}

TEST(FormatQuantity, ChoosesUnitWordsByTheExactAmount) {
  // The singular needs an amount of exactly 1, judged before rounding: 1.001 prints as 1 but still
  // says items, and so does -1. With no unit given, the pack's word for item is used. An unknown
  // unit is printed as it stands, with the pack's own spacing.
  const MoneyCase cases[] = {
      {"one", 1, &en(), std::nullopt, std::nullopt, "1 item"},
      {"other", 3, &en(), std::nullopt, std::nullopt, "3 items"},
      {"fraction", 1.5, &en(), std::nullopt, std::nullopt, "1.5 items"},
      {"prints 1 but is not 1", 1.001, &en(), std::nullopt, std::nullopt, "1 items"},
      {"zero", 0, &en(), std::nullopt, std::nullopt, "0 items"},
      {"minus one", -1, &en(), std::nullopt, std::nullopt, "-1 items"},
      {"ja has no one word", 1, &ja(), std::nullopt, std::nullopt, "1点"},
      {"ja other", 3, &ja(), std::nullopt, std::nullopt, "3点"},
      {"unknown unit", 3, &en(), "box", std::nullopt, "3 box", WarningKind::UnknownUnit},
      {"unknown unit ja", 3, &ja(), "box", std::nullopt, "3box", WarningKind::UnknownUnit},
  };
  for (const auto& c : cases) {
    const auto out = format_quantity(c.x, c.code, *c.pack);
    EXPECT_EQ(out.text, c.expected) << c.what;
    EXPECT_EQ(out.warning ? std::optional(out.warning->kind) : std::nullopt, c.warning) << c.what;
  }
}

TEST(FormatQuantity, UsesTheUnitsOwnTemplate) {
  LangPack pack = formatter::testing::bare("x");
  pack.units["kg"].other = "kg";
  // Without its own template the unit would follow the pack's default one and print "2 kg".
  pack.units["kg"].format = "{unit}:{amount}";
  EXPECT_EQ(format_quantity(2, "kg", pack).text, "kg:2");
}

TEST(FormatValue, QuantityAndPercentagePathsWarnOnce) {
  FieldSpec box;
  box.field_type = FieldType::quantity;
  box.unit = "box";
  // The unit warning wins over the variant check.
  auto out = format_value(Value(3.0), &box, "long", {}, en());
  ASSERT_TRUE(out);
  EXPECT_EQ(out->warning->kind, WarningKind::UnknownUnit);

  // No unit is set, so the known default word applies and the warning about the variant can come
  // through.
  FieldSpec item;
  item.field_type = FieldType::quantity;
  out = format_value(Value(3.0), &item, "long", {}, en());
  EXPECT_EQ(out->text, "3 items");
  EXPECT_EQ(out->warning->kind, WarningKind::UnknownVariant);

  FieldSpec share;
  share.field_type = FieldType::percentage;
  struct Percent {
    double x;
    std::optional<std::uint32_t> precision;
    const char* expected;
  };
  // The value is a fraction and is multiplied by 100 before printing. For 1e307 the product
  // exceeds the largest double and becomes infinity, hence the odd last row.
  const Percent cases[] = {{0.1234, std::nullopt, "12.34%"}, {0.1234, 0, "12%"}, {0.5, std::nullopt, "50%"},
                           {-0.05, std::nullopt, "-5%"},     {0.1, std::nullopt, "10%"}, {1e307, std::nullopt, "inf%"}};
  for (const auto& c : cases) {
    // The field is reused, so the precision is assigned on every pass, also when empty; otherwise
    // the 0 of the second row would carry over.
    share.precision = c.precision;
    EXPECT_EQ(format_value(Value(c.x), &share, std::nullopt, {}, en())->text, c.expected) << c.x;
  }
}

}  // namespace
}  // namespace vornask::formatter
