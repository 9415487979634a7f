// The space an item is laid out in, and the bases its lengths resolve
// against.
#pragma once

#include <optional>

namespace vornask::layout_box {

struct Region {
  // The available height; vertical % resolves against it. Absent: auto.
  std::optional<double> height{};
  // When set, horizontal % resolves against it instead of `width`.
  std::optional<double> percent_base{};
  // When set, vertical % resolves against it instead of `height`.
  std::optional<double> percent_base2{};
  double x = 0;  // left edge, from the page's left edge
  double width = 0;
  double font_size = 10;       // the base of em
  double root_font_size = 10;  // the base of rem

  friend bool operator==(const Region&, const Region&) = default;
};

}  // namespace vornask::layout_box
