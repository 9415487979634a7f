// The predicate of every item's `visible` key.
#pragma once

#include <optional>
#include <string>

#include "model/binding.hpp"
#include "model/predicate.hpp"

namespace vornask::model {

struct VisibleBinding {
  std::string key;
  std::optional<EqualsValue> equals;
  std::optional<BindingScope> scope;
  // True: a hidden item is taken out of layout; absent counts as false.
  std::optional<bool> collapse;

  friend bool operator==(const VisibleBinding&, const VisibleBinding&) = default;
};
}  // namespace vornask::model
