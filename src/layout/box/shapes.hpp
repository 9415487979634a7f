// Geometry of the drawn marks.
#pragma once

#include <array>
#include <vector>

#include "image/path.hpp"
#include "layout_tree/box_index.hpp"
#include "layout_tree/tree.hpp"

namespace vornask::layout {

// The two lines of a double rule: each a third of the line's width, their
// centres a third of the width either side of the line's centre, so they
// keep its outer edges. A line without length is treated as horizontal.
std::array<layout_tree::LineShape, 2> double_lines(const layout_tree::LineShape& line);

// The ellipse inscribed in a rectangle (image::ellipse_cmds of its centre
// and half sides).
std::vector<image::PathCmd> ellipse_cmds(const layout_tree::BoxRect& rect);

}  // namespace vornask::layout
