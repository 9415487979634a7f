// The literal a predicate compares with, and the presence predicate of marks
// and table row conditions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "model/binding.hpp"

namespace vornask::model {

// A boolean, a number or a text. A number keeps the form it was read in
// (whole and not negative, negative whole, or float), and values of
// different forms never compare equal: 2 is not 2.0.
struct EqualsValue {
  std::variant<bool, std::uint64_t, std::int64_t, double, std::string> value;

  friend bool operator==(const EqualsValue&, const EqualsValue&) = default;
};

struct MarkBinding {
  std::string key;
  std::optional<EqualsValue> equals;  // absent: the value is tested as a boolean
  std::optional<BindingScope> scope;

  friend bool operator==(const MarkBinding&, const MarkBinding&) = default;
};
}  // namespace vornask::model
