/*
 * Gives both margin forms as four lengths.
 */
#include "core/geometry/page_margin.hpp"

namespace vornask::core::geometry {

std::array<length::Length, 4> PageMargin::edges() const {
  if (const auto* list = std::get_if<page_margin::List>(&repr)) return *list;
  return std::get<edges::EdgeSpec>(repr).edges();
}

// The stored form counts too: a list of four 25-point lengths is not the default.
bool PageMargin::is_default() const { return repr == default_repr(); }

}  // namespace vornask::core::geometry
