// Uniform access to the parts that several item kinds share.
#pragma once

#include <string>

#include "model/item.hpp"

namespace vornask::validate {

using model::Item;
using model::BindingMap;

// The declarations of the five kinds that have them; none for the others.
inline const BindingMap* declarations(const Item& item) {
  return item.visit([](const auto& r) -> const BindingMap* {
    if constexpr (requires { r.bindings; }) {
      return &r.bindings;
    } else {
      return nullptr;
    }
  });
}

// The declaration of `name` on the item, if any.
inline const model::Binding* declared(const BindingMap* decls, const std::string& name) {
  if (decls == nullptr) return nullptr;
  const auto it = decls->find(name);
  return it == decls->end() ? nullptr : &it->second;
}

}  // namespace vornask::validate
