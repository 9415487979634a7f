// The data compiled into the library: the two built-in locale pack texts,
// the overlay merge and the table of currency decimal digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vornask::formatter {

// The built-in text of exactly "ja-JP" or "en-US".
std::optional<std::string_view> builtin_yaml(std::string_view id);

// Decimal digits of a currency code (exact, case-sensitive); 2 for any code
// the table does not list. The table is built once per process.
std::uint32_t currency_fraction_digits(std::string_view code);

}  // namespace vornask::formatter
