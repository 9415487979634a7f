#include "layout/engine/visibility.hpp"

#include <gtest/gtest.h>


namespace vornask::layout {
namespace {

TEST(Visibility, BlankingSpansThePagesTheItemStarted) {
  std::vector<PageBuild> pages(1);
  pages[0].items.resize(2);
  pages[0].boxes.resize(2);
  pages[0].boxes[1].linked = true;
  std::vector<PendingAnchor> anchors(3);
  const BlankMark mark = draw_mark(pages, 1);
  pages[0].items.resize(4);
  pages[0].boxes.resize(3, PlacedBox{.linked = true});
  pages.emplace_back();
  pages[1].items.resize(2);
  pages[1].boxes.resize(1, PlacedBox{.linked = true});
  blank_since(pages, mark, anchors);
  EXPECT_EQ(pages[0].items.size(), 2u);
  EXPECT_FALSE(pages[0].boxes[1].hidden);
  EXPECT_TRUE(pages[0].boxes[1].linked);
  EXPECT_TRUE(pages[0].boxes[2].hidden);
  EXPECT_FALSE(pages[0].boxes[2].linked);
  EXPECT_TRUE(pages[1].items.empty());
  EXPECT_TRUE(pages[1].boxes[0].hidden && !pages[1].boxes[0].linked);
  EXPECT_FALSE(anchors[0].blank);
  EXPECT_TRUE(anchors[1].blank && anchors[2].blank);
}

}  // namespace
}  // namespace vornask::layout
