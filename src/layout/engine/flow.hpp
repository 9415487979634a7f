// The page stacker of a flow body: it owns the pages, the cursor and the page
// cap. Items are laid out into atoms by their builders and placed here one
// after the other; a table, a repeat and a split text place several.
#pragma once

#include <cstddef>
#include <vector>

#include "layout/engine/ctx.hpp"

namespace vornask::layout {

class FlowLayouter {
 public:
  static constexpr std::size_t max_pages = 500;
  // An item reaching past the region's right edge by more than this warns
  // (decimal points, so a hair of rounding error is not a reach).
  static constexpr double overhang_tolerance = 0.05 + 1e-9;

  // One empty page; the cursor at `top`.
  FlowLayouter(const Region& region, double top, double bottom);

  // Places the atom at the cursor, on a new page when it does not fit on a
  // page that already holds something. Consumes the atom in every case;
  // once the page cap was hit nothing is placed.
  void place(Atom atom, Diagnostics& out);
  // Starts a new page; false (after `page_overflow`, the first time) when
  // the cap refuses it.
  bool break_page(Diagnostics& out);

  // Never empty. Items go to the last page, or to pages started after it.
  std::vector<PageBuild> pages;
  double top = 0, bottom = 0;  // of the flow region, on every page
  double x = 0, width = 0;
  double cursor = 0;  // where the next atom goes on the last page
  bool fresh = true;  // nothing placed on the last page since it began
  bool truncated = false;  // the cap was hit: nothing more is placed
};

}  // namespace vornask::layout
