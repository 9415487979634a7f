/*
 * Keeps one vertical extent per page for something a flow spreads over several pages, then turns
 * the extents into frames and box entries. The flow reports through track or cover while it
 * places; draw_frame and emit read the entries afterwards and append to the pages they are given.
 */
#include "layout/engine/fragments.hpp"

#include <algorithm>
#include <cmath>

#include "layout/engine/place.hpp"
#include "layout/table/border.hpp"

namespace vornask::layout {

void Fragments::track(std::size_t page_count, double cursor, bool truncated, double height) {
  if (truncated || page_count == 0) return;
  const std::size_t page = page_count - 1;
  // A second placement on the same page only lengthens the entry. With pieces 30 and 20 tall
  // ending at cursors 130 and 150, the entry runs from 100 to 150.
  if (!entries_.empty() && entries_.back().page == page) {
    entries_.back().bottom = cursor;
    return;
  }
  entries_.push_back({page, cursor - height, cursor});
}

void Fragments::cover(std::size_t page, double top, double bottom) {
  // Covers come in page order, so the entry is nearly always the last one.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->page != page) continue;
    if (!std::isnan(top)) it->top = std::min(it->top, top);
    if (!std::isnan(bottom)) it->bottom = std::max(it->bottom, bottom);
    return;
  }
  // Inserting after the last entry of a lower page keeps the page order that track relies on when
  // it looks at back().
  const auto at = std::ranges::upper_bound(entries_, page, {}, &Fragment::page);
  entries_.insert(at, Fragment{page, top, bottom});
}

void Fragments::draw_frame(const OuterFrame& frame, double x, double width, std::span<PageBuild> pages) const {
  for (const Fragment& f : entries_) {
    if (f.page >= pages.size()) continue;
    push_frame(pages[f.page].items, frame, BoxRect{x, f.top, width, f.bottom - f.top});
  }
}

void Fragments::emit(const std::string& path, const std::optional<std::string>& id, double x, double width,
                     std::span<PageBuild> pages) const {
  for (const Fragment& f : entries_) {
    if (f.page >= pages.size()) continue;
    pages[f.page].boxes.push_back(placed_box_rect(path, id, x, f.top, width, f.bottom - f.top));
  }
}

}  // namespace vornask::layout
