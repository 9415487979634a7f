// A line item's own stroke settings; defaults and bounds are layout's.
#pragma once

#include <optional>
#include <string>

#include "style/border.hpp"

namespace vornask::style {

struct LineStyle {
  std::optional<double> width;
  std::optional<std::string> color;
  std::optional<double> opacity;
  std::optional<BorderStyleKind> style;

  // Nothing set (a width of 0 or an opacity of 1 counts as set).
  bool is_default() const { return !width && !color && !opacity && !style; }

  friend bool operator==(const LineStyle&, const LineStyle&) = default;
};
}  // namespace vornask::style
