// Amounts of money and amounts with a unit, worded by the locale pack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formatter/format/format.hpp"
#include "formatter/lang/lang.hpp"

namespace vornask::formatter {

// What a currency amount takes from its field.
struct CurrencyField {
  std::optional<std::string_view> currency;
  std::optional<std::uint32_t> precision;
};

// The code used for an amount: the field's, else the document's, else the
// pack's default, else "JPY".
std::string_view currency_code(std::optional<std::string_view> field_currency,
                               std::optional<std::string_view> document_currency, const LangPack& pack);

// Never fails; a code without display data warns UnknownCurrency for the
// symbol and name variants.
Formatted format_currency(double x, CurrencyField field, std::optional<std::string_view> document_currency,
                          const FormatChoice& choice, const LangPack& pack);

// `unit` is the field's unit key ("item" when absent). Its only warning is
// UnknownUnit; the caller checks the variant when there is none.
Formatted format_quantity(double x, std::optional<std::string_view> unit, const LangPack& pack);

// A user text clipped to 32 characters for quoting in a message.
std::string clip(std::string_view text);

}  // namespace vornask::formatter
