/*
 * Exercises the record of which vertical band a flow covers on each page, and its later use to
 * paint. Tracking and covering build up entries of page index, top and bottom; drawing a frame and
 * emitting boxes then read those entries and append to the matching pages. Entries must therefore
 * be recorded before either painting call.
 */
#include "layout/engine/fragments.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "layout/table/border.hpp"
#include "support.hpp"

namespace vornask::layout {
namespace {

// The page argument is a count, so 1 lands in entry 0. A new entry starts at cursor less height,
// 120 - 20 = 100; later calls on that page only push the bottom on, here to 150.
TEST(Fragments, TrackGrowsThePageEntryAndStartsOneOnEachNewPage) {
  Fragments f;
  f.track(1, 120, false, 20);  // a first row 100..120 on page 0
  f.track(1, 150, false, 30);
  f.track(2, 40, false, 40);   // a row at the top of page 1
  f.track(3, 40, true, 40);    // the cap truncated the flow: nothing
  // The stacker's own fields feed the same record.
  struct {
    std::vector<PageBuild> pages = std::vector<PageBuild>(2);
    double cursor = 70;
    bool truncated = false;
  } flow;
  // Two pages and a cursor of 70 extend entry 1 from 40 to 70. Its top stays 0, although 70 - 30
  // is 40.
  f.track(flow, 30);
  EXPECT_EQ(std::vector<Fragment>(f.entries().begin(), f.entries().end()),
            (std::vector<Fragment>{{0, 100, 150}, {1, 0, 70}}));
}

TEST(Fragments, CoverWidensThePagesEntryOrAddsOneInPageOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Fragments f;
  f.cover(0, 100, 200);
  f.cover(0, 50, 150);
  f.cover(2, 0, 80);
  f.cover(1, 10, 20);
  // A NaN edge leaves that side alone while the other still counts: the bottom grows to 90 and the
  // top stays 0.
  f.cover(2, nan, 90);
  f.cover(2, 5, nan);
  EXPECT_EQ(std::vector<Fragment>(f.entries().begin(), f.entries().end()),
            (std::vector<Fragment>{{0, 50, 200}, {1, 10, 20}, {2, 0, 90}}));
}

TEST(Fragments, FrameAndBoxEntryOnEveryPageTouched) {
  Fragments f;
  f.track(1, 800, false, 100);  // page 0: 700..800
  f.track(2, 780, false, 780);  // page 1: whole region
  f.track(3, 60, false, 60);    // page 2: 0..60
  f.cover(7, 0, 10);            // a page that does not exist is skipped
  std::vector<PageBuild> pages(3);

  const OuterFrame frame{.widths = {1, 1, 1, 1}};
  f.draw_frame(frame, 50, 400, pages);
  f.emit("sections.body.items[0]", "t", 50, 400, pages);

  const double tops[] = {700, 0, 0}, bottoms[] = {800, 780, 60};
  for (std::size_t p = 0; p < 3; ++p) {
    std::vector<LayoutItem> closed;
    // Each page's piece is compared with a complete frame of its own, so no edge is left open
    // where the flow breaks.
    push_frame(closed, frame, BoxRect{50, tops[p], 400, bottoms[p] - tops[p]});
    EXPECT_EQ(pages[p].items, closed) << p;
    ASSERT_EQ(pages[p].boxes.size(), 1u) << p;
    const PlacedBox& b = pages[p].boxes[0];
    EXPECT_EQ(b.path, "sections.body.items[0]");
    EXPECT_EQ(b.id, "t");
    EXPECT_EQ(b.border, (BoxRect{50, tops[p], 400, bottoms[p] - tops[p]}));
    // The frame's 1 pt widths are not taken off the content of an emitted box.
    EXPECT_EQ(b.content, b.border);
    EXPECT_FALSE(b.hidden || b.linked || b.text);
  }
}

}  // namespace
}  // namespace vornask::layout
