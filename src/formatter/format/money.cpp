/*
 * Turns a number into a money or quantity text by formatting the digits first and then filling the
 * pack's templates through substitute(). A code or unit key the pack does not know still gives a
 * readable text, together with a warning. A choice other than "symbol" or "name" prints the bare
 * amount and leaves the warning to variant_check().
 */
#include "formatter/format/money.hpp"

#include <cmath>

#include "formatter/format/number.hpp"
#include "formatter/lang/builtin.hpp"

namespace vornask::formatter {

std::string_view currency_code(std::optional<std::string_view> field_currency,
                               std::optional<std::string_view> document_currency, const LangPack& pack) {
  if (field_currency) {
    return *field_currency;
  }
  if (document_currency) {
    return *document_currency;
  }
  if (pack.currency_default) {
    return *pack.currency_default;
  }
  return "JPY";
}

std::string clip(std::string_view text) { return truncated(text); }

Formatted format_currency(double x, CurrencyField field, std::optional<std::string_view> document_currency,
                          const FormatChoice& choice, const LangPack& pack) {
  const std::string_view code = currency_code(field.currency, document_currency, pack);
  const auto entry = pack.currency.find(code);
  const CurrencySpec* spec = entry == pack.currency.end() ? nullptr : &entry->second;

  // A field precision beats the pack's entry, which beats the built-in table. A field precision of
  // 0 therefore counts as given and prints 12.5 as 12.
  std::uint32_t digits = 0;
  if (field.precision) {
    digits = *field.precision;
  } else if (spec != nullptr && spec->precision) {
    digits = *spec->precision;
  } else {
    digits = currency_fraction_digits(code);
  }
  // The digits are made from the absolute value so that the minus added at the end leads the whole
  // text: -5 dollars with precision 2 becomes -$5.00, not $-5.00.
  const std::string n = format_number(std::fabs(x), digits, pack);

  Formatted out;
  if (choice.is_name("symbol")) {
    if (spec != nullptr) {
      out.text = substitute(substitute(spec->symbol_format, "{symbol}", spec->symbol), "{amount}", n);
    } else {
      // The code stands in for the symbol with a blank behind it: code XYZ, amount 12 and
      // precision 2 give "XYZ 12.00".
      out.text = substitute(substitute("{symbol}{amount}", "{symbol}", std::string(code) + " "), "{amount}", n);
      out.warning = FormatWarning::unknown_currency(code);
    }
  } else if (choice.is_name("name")) {
    if (spec != nullptr && spec->name) {
      out.text = substitute(substitute(spec->name_format, "{name}", *spec->name), "{amount}", n);
    } else {
      out.text = n + " " + std::string(code);
      out.warning = FormatWarning::unknown_currency(code);
    }
  } else {
    out.text = n;
    out.warning = variant_check(choice);
  }
  if (x < 0) {
    out.text.insert(0, "-");
  }
  return out;
}

Formatted format_quantity(double x, std::optional<std::string_view> unit, const LangPack& pack) {
  const std::string_view key = unit.value_or("item");
  const std::string n = format_number(x, std::nullopt, pack);
  const UnitSpec* spec = pack.unit(key);
  if (spec == nullptr) {
    // The amount goes in before the unit, so a key that itself contains "{amount}" stays verbatim.
    return {substitute(substitute(pack.unit_format, "{amount}", n), "{unit}", key), FormatWarning::unknown_unit(key)};
  }
  // The singular needs exactly 1 and a pack that has one: 1 gives "1 item" in en-US, while 0 and
  // 1.5 take "items".
  const std::string& word = (x == 1.0 && spec->one) ? *spec->one : spec->other;
  return {substitute(substitute(spec->format.value_or(pack.unit_format), "{amount}", n), "{unit}", word), std::nullopt};
}

}  // namespace vornask::formatter
