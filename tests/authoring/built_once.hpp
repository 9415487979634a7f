// What the tests read many times, built once per test program: the parsed
// reference catalog, the diagnostic registry and the vocabulary.
#pragma once

#include "authoring/reference/catalog.hpp"
#include "authoring/reference/tables/registry.hpp"
#include "authoring/reference/vocabulary.hpp"

namespace vornask::authoring::testing {

inline const reference::json::Value& catalog() {
  static const auto c = reference::parsed_catalog();
  return c;
}

inline const reference::tables::registry::Registry& codes() {
  static const auto r = reference::tables::registry::registry();
  return r;
}

inline const reference::vocabulary::Known& known() {
  static const auto k = reference::vocabulary::Known::of_this_build();
  return k;
}

}  // namespace vornask::authoring::testing
