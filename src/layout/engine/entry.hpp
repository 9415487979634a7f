// The one entry of the page engine: a parsed template with its params, locale
// pack, fonts, catalog and images laid out into pages.
#pragma once

#include <array>

#include "diagnostics/diagnostic.hpp"
#include "layout/engine/ctx.hpp"
#include "layout_tree/box_index.hpp"
#include "layout_tree/tree.hpp"

namespace vornask::layout::assemble {

struct LayoutResult {
  layout_tree::LayoutDocument document;
  layout_tree::BoxIndex boxes;  // one list per page of the document
  diagnostics::Diagnostics diagnostics;
  std::array<double, 4> margins{};  // top, right, bottom, left, in points
};

// Never fails: every problem is a diagnostic, and the caller refuses the
// document by their severities. There is always at least one page.
LayoutResult layout(const LayoutInput& input);

}  // namespace vornask::layout::assemble
