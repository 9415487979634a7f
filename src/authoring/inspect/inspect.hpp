// The inspection JSON of a laid-out document, for people and tools that look
// at a layout: the engine information, the whole layout tree, the box index
// and the page margins, indented, every record's members in declared order.
#pragma once

#include <array>
#include <string>

#include "layout_tree/box_index.hpp"
#include "layout_tree/tree.hpp"

namespace vornask::authoring::inspect {

// Top, right, bottom, left, in points.
using Margins = std::array<double, 4>;

// {"engine", "document", "boxes", "margin"}. Geometry that is not finite is
// written as null; optional members that are absent (or false, or empty,
// where the format says so) are left out.
std::string inspect_json(const layout_tree::LayoutDocument& document, const layout_tree::BoxIndex& boxes,
                         const Margins& margins = {});

}  // namespace vornask::authoring::inspect
