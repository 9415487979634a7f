// The predicate of every item's `visible` key.
#pragma once

#include <optional>
#include <string>

#include "core/model/binding.hpp"
#include "core/model/predicate.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::core::template_::visibility {

struct VisibleBinding {
  std::string key;
  std::optional<marks::EqualsValue> equals;
  std::optional<binding::BindingScope> scope;
  // True: a hidden item is taken out of layout; absent counts as false.
  std::optional<bool> collapse;

  friend bool operator==(const VisibleBinding&, const VisibleBinding&) = default;
};

platform::yaml::Result<VisibleBinding> read_visible_binding(platform::yaml::Input in);

}  // namespace vornask::core::template_::visibility
