// What the tests read many times, built once per test program: the parsed
// reference catalog, the diagnostic registry and the vocabulary.
#pragma once

#include "authoring/reference/catalog.hpp"
#include "authoring/reference/tables/registry.hpp"
#include "authoring/reference/vocabulary.hpp"

namespace vornask::authoring::reference::testing {

inline const json::Value& catalog() {
  static const auto c = parsed_catalog();
  return c;
}

inline const tables::registry::Registry& codes() {
  static const auto r = tables::registry::registry();
  return r;
}

inline const vocabulary::Known& known() {
  static const auto k = vocabulary::Known::of_this_build();
  return k;
}

}  // namespace vornask::authoring::reference::testing
