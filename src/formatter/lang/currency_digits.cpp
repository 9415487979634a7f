#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "formatter/lang/builtin.hpp"

namespace vornask::formatter {

namespace {

// ISO 4217 fraction digits as Unicode CLDR lists them; codes listed with 2
// behave like unlisted ones.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 74> digits_entries{{
    {"ADP", 0}, {"AFN", 0}, {"ALL", 0}, {"AMD", 2}, {"BHD", 3}, {"BIF", 0}, {"BYN", 2}, {"BYR", 0},
    {"CAD", 2}, {"CHF", 2}, {"CLF", 4}, {"CLP", 0}, {"COP", 0}, {"CRC", 2}, {"CZK", 2}, {"DJF", 0},
    {"DKK", 2}, {"ESP", 0}, {"GNF", 0}, {"GYD", 2}, {"HUF", 0}, {"IDR", 0}, {"IQD", 0}, {"IRR", 0},
    {"ISK", 0}, {"ITL", 0}, {"JOD", 3}, {"JPY", 0}, {"KMF", 0}, {"KPW", 0}, {"KRW", 0}, {"KWD", 3},
    {"LAK", 0}, {"LBP", 0}, {"LUF", 0}, {"LYD", 3}, {"MGA", 0}, {"MGF", 0}, {"MMK", 0}, {"MNT", 2},
    {"MRO", 0}, {"MUR", 2}, {"NOK", 2}, {"OMR", 3}, {"PKR", 0}, {"PYG", 0}, {"RSD", 2}, {"RWF", 0},
    {"SEK", 2}, {"SLE", 2}, {"SLL", 0}, {"SOS", 0}, {"STD", 0}, {"SYP", 0}, {"TMM", 0}, {"TND", 3},
    {"TRL", 0}, {"TWD", 2}, {"TZS", 2}, {"UGX", 0}, {"UYI", 0}, {"UYW", 4}, {"UZS", 2}, {"VEF", 2},
    {"VND", 0}, {"VUV", 0}, {"XAD", 2}, {"XAF", 0}, {"XAU", 2}, {"XOF", 0}, {"XPF", 0}, {"YER", 0},
    {"ZMK", 0}, {"ZWD", 0},
}};

struct Hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using DigitsTable = std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>>;

// Built on first use; the function-local static is the once-guard, and a
// second thread arriving during the build waits for it.
const DigitsTable& digits_table() {
  static const DigitsTable table = [] {
    DigitsTable t;
    for (const auto& [code, digits] : digits_entries) {
      t.emplace(code, digits);
    }
    return t;
  }();
  return table;
}

}  // namespace

std::uint32_t currency_fraction_digits(std::string_view code) {
  const DigitsTable& table = digits_table();
  const auto it = table.find(code);
  return it == table.end() ? 2 : it->second;
}

}  // namespace vornask::formatter
