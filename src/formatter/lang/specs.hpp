// The number, currency and unit records nested in a locale pack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vornask::formatter {

struct NumberSpec {
  std::string group_separator = ",";
  std::string decimal_separator = ".";
  std::uint32_t group_size = 3;  // 0: no grouping
  std::optional<std::uint32_t> secondary_group_size;  // absent or 0: group_size

  friend bool operator==(const NumberSpec&, const NumberSpec&) = default;
};

struct CurrencySpec {
  std::string symbol;
  std::optional<std::string> name;
  std::optional<std::uint32_t> precision;
  std::string symbol_format = "{symbol}{amount}";
  std::string name_format = "{amount} {name}";

  friend bool operator==(const CurrencySpec&, const CurrencySpec&) = default;
};

struct UnitSpec {
  std::optional<std::string> one;
  std::string other;
  std::optional<std::string> format;  // absent: the pack's unit format

  friend bool operator==(const UnitSpec&, const UnitSpec&) = default;
};

}  // namespace vornask::formatter
