// Main-axis sizing of a flex line: children grow into free space by their
// factors and shrink in proportion to their bases, within their bounds; what
// is left is distributed by `justifyContent`.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "geometry/flex.hpp"

namespace vornask::layout_box {

// One child on the main axis. Sizes are border-box sizes; `margins` is the
// outer space the child keeps whatever its size.
struct FlexChild {
  double basis = 0;
  double grow = 0;  // finite and not negative (the caller checks)
  double min = 0, max = std::numeric_limits<double>::infinity();
  double margins = 0;
  bool fixed = false;  // an explicit size: never grows or shrinks
};

struct FlexSizes {
  std::vector<double> sizes;  // per child, within its bounds
  // The line's outer length (sizes, margins and gaps) and what the space
  // available leaves over it (negative: the line overflows).
  double needed = 0;
  double free = 0;
};

// The bases clamped by their bounds; positive free space goes to the
// children by their grow factors, negative free space is taken from the
// children that are not fixed in proportion to their bases, none below its
// minimum. A zero sum of factors grows nothing and a zero sum of bases
// shrinks nothing.
FlexSizes flex_sizes(std::span<const FlexChild> children, double available, double gap);

// Where the first child starts and the extra space between two children.
struct JustifyOffsets {
  double start = 0, between = 0;
};

// Free space (nothing when not positive) spread over `count` children.
JustifyOffsets justify(geometry::JustifyContent mode, double free, std::size_t count);

// The offset of a child `size` long in a cross axis `extent` long under
// `start`, `center` or `end` (`stretch` and `baseline` start).
double align_offset(geometry::AlignItems mode, double extent, double size);

}  // namespace vornask::layout_box
