// The extents, page by page, of something placed over several pages of a
// flow (a table, a repeat grid, a card list), so that it gets one frame and
// one box-index entry on every page it touches, each covering only its part
// on that page.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "layout/engine/ctx.hpp"

namespace vornask::layout {

struct OuterFrame;

// One page's extent; y in the flow's page coordinates (before the top
// margin moves the page down).
struct Fragment {
  std::size_t page = 0;  // from 0
  double top = 0, bottom = 0;
  friend bool operator==(const Fragment&, const Fragment&) = default;
};

class Fragments {
 public:
  // Records the placement a flow has just made, `height` tall, that ended
  // at `cursor` on the last of `page_count` pages: the last page's entry
  // grows down to the cursor, or a new entry begins. Nothing once the flow
  // is truncated (the page cap refused a page).
  void track(std::size_t page_count, double cursor, bool truncated, double height);
  // The same from a flow's stacker (its pages, cursor and truncated flag).
  template <class Flow>
  void track(const Flow& flow, double height) {
    track(flow.pages.size(), flow.cursor, flow.truncated, height);
  }
  // Widens the entry of `page` to include top..bottom (a NaN bound keeps
  // the entry's own), or adds one.
  void cover(std::size_t page, double top, double bottom);

  // The frame's sides round (x, top, width, bottom - top) on every entry's
  // page, joined at the corners: closed on each page.
  void draw_frame(const OuterFrame& frame, double x, double width, std::span<PageBuild> pages) const;
  // One box-index entry on every entry's page, border and content both
  // (x, top, width, bottom - top).
  void emit(const std::string& path, const std::optional<std::string>& id, double x, double width,
            std::span<PageBuild> pages) const;

  std::span<const Fragment> entries() const { return entries_; }

 private:
  std::vector<Fragment> entries_;  // page order, one per page
};

}  // namespace vornask::layout
