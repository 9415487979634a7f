/*
 * Checks the arithmetic that shares out space along an axis, for flex children and for grid
 * tracks. On the flex side, flex_sizes turns bases, factors and bounds into sizes plus a free
 * remainder, and justify turns such a remainder into offsets. On the grid side, axis_tracks
 * expands a written spec, resolve_tracks turns lengths into fixed, auto or fr tracks, and
 * size_tracks gives them widths from content and extent. auto_place assigns spans to cells, and
 * the clamping tests pass the largest 64-bit counts to show that sizes stay bounded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "layout_box/flex.hpp"
#include "layout_box/grid.hpp"

namespace vornask::layout_box {
namespace {

using geometry::GridTrack;
using geometry::JustifyContent;
using geometry::Length;
using geometry::TrackSpec;

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(FlexSizes, GrowShrinkAndBounds) {
  // Growing splits the free space by factor: 400 - 200 = 200 goes 1:3, giving 150 and 250.
  // Shrinking weighs by basis: 200 too much is taken 150 from the 300 and 50 from the 100. A child
  // stopped by its bound passes the rest on: with a maximum of 50, the other child gets 250
  // instead of 150. What cannot be absorbed is left in free, which may be negative: 200 - 250 =
  // -50 when the minimum holds and the other child is already at 0.
  const struct {
    const char* name;
    std::vector<FlexChild> children;
    double available, gap;
    std::vector<double> sizes;
    double free;
  } cases[] = {
      {"grow by factors", {{.basis = 100, .grow = 1}, {.basis = 100, .grow = 3}}, 400, 0, {150, 250}, 0},
      {"gaps and margins take space first", {{.basis = 0, .grow = 1, .margins = 10}, {.basis = 0, .grow = 1}}, 110, 20,
       {40, 40}, 0},
      {"a capped child gives its share to the rest",
       {{.basis = 0, .grow = 1, .max = 50}, {.basis = 0, .grow = 1}}, 300, 0, {50, 250}, 0},
      {"no factors leave the free space", {{.basis = 100}, {.basis = 50}}, 300, 0, {100, 50}, 150},
      {"shrink in proportion to bases", {{.basis = 300}, {.basis = 100}}, 200, 0, {150, 50}, 0},
      {"shrink stops at the minimum", {{.basis = 300, .min = 250}, {.basis = 100}}, 200, 0, {250, 0}, -50},
      {"fixed children keep their size", {{.basis = 300, .fixed = true}, {.basis = 100, .grow = 1}}, 200, 0, {300, 0},
       -100},
      {"zero bases shrink nothing", {{.basis = 0}, {.basis = 0, .margins = 50}}, 20, 0, {0, 0}, -30},
      {"the minimum wins over the maximum", {{.basis = 10, .min = 80, .max = 40}}, 100, 0, {80}, 20},
      {"no children", {}, 100, 10, {}, 100},
      {"an infinite space sizes nothing", {{.basis = 10, .grow = 1}}, inf, 0, {10}, inf},
  };
  for (const auto& c : cases) {
    const FlexSizes got = flex_sizes(c.children, c.available, c.gap);
    // An assertion rather than an expectation, because the loop below indexes got.sizes by the
    // expected length.
    ASSERT_EQ(got.sizes.size(), c.sizes.size()) << c.name;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) EXPECT_DOUBLE_EQ(got.sizes[i], c.sizes[i]) << c.name << " #" << i;
    EXPECT_DOUBLE_EQ(got.free, c.free) << c.name;
  }
}

TEST(FlexSizes, JustifyAndAlign) {
  // With 60 free and three children, space_between divides by the 2 gaps (30), space_around by 3
  // with half a share at the start (20 and 10), and space_evenly by 4 (15). A single child has no
  // gap, so space_between gives 0. Negative free space is not spread: center with -10 starts at 0
  // rather than -5.
  const struct {
    JustifyContent mode;
    double free;
    std::size_t count;
    double start, between;
  } cases[] = {
      {JustifyContent::start, 60, 3, 0, 0},          {JustifyContent::center, 60, 3, 30, 0},
      {JustifyContent::end, 60, 3, 60, 0},           {JustifyContent::space_between, 60, 3, 0, 30},
      {JustifyContent::space_between, 60, 1, 0, 0}, {JustifyContent::space_around, 60, 3, 10, 20},
      {JustifyContent::space_evenly, 60, 3, 15, 15}, {JustifyContent::center, -10, 3, 0, 0},
  };
  for (const auto& c : cases) {
    const JustifyOffsets got = justify(c.mode, c.free, c.count);
    EXPECT_DOUBLE_EQ(got.start, c.start) << static_cast<int>(c.mode);
    EXPECT_DOUBLE_EQ(got.between, c.between) << static_cast<int>(c.mode);
  }
  // Center takes half of 100 - 40 and end takes all of it; stretch starts at 0 like a start
  // alignment.
  EXPECT_DOUBLE_EQ(align_offset(geometry::AlignItems::center, 100, 40), 30);
  EXPECT_DOUBLE_EQ(align_offset(geometry::AlignItems::end, 100, 40), 60);
  EXPECT_DOUBLE_EQ(align_offset(geometry::AlignItems::stretch, 100, 40), 0);
}

TEST(Grid, AxisTracksClampCountsAndLists) {
  const auto count = axis_tracks(TrackSpec{TrackSpec::Count{3}});
  EXPECT_EQ(count.tracks, std::vector<GridTrack>(3, GridTrack::weight(1)));
  EXPECT_FALSE(count.clamped());
  // The count is cut before the tracks are built, so the largest 64-bit number does not turn into
  // an allocation of that size.
  const auto huge = axis_tracks(TrackSpec{TrackSpec::Count{std::numeric_limits<std::uint64_t>::max()}});
  EXPECT_EQ(huge.tracks.size(), max_tracks);
  EXPECT_TRUE(huge.clamped());
  const auto list = axis_tracks(TrackSpec{TrackSpec::Tracks(70, GridTrack::auto_())});
  EXPECT_EQ(list.tracks.size(), max_tracks);
  // The number asked for survives the cut, so a caller can still tell that 70 tracks were written.
  EXPECT_EQ(list.written, 70u);
  EXPECT_TRUE(axis_tracks(std::nullopt).tracks.empty());
}

TEST(Grid, ColumnsOfLengthAutoAndFr) {
  diagnostics::Diagnostics d;
  const Region region{.x = 0, .width = 400};
  const std::vector<GridTrack> written{GridTrack::of(Length::pt(100)), GridTrack::auto_(), GridTrack::weight(1),
                                       GridTrack::of(Length::percent(10))};
  const auto tracks = resolve_tracks(written, true, region, d);
  ASSERT_EQ(tracks.size(), 4u);
  EXPECT_EQ(tracks[3], (Track{Track::Kind::fixed, 40}));
  const std::vector<double> content{0, 70, 0, 0};
  // Three gaps of 10 and the fixed 100, auto 70 and fixed 40 leave 400 - 30 - 210 = 160 for the
  // one fr track.
  EXPECT_EQ(size_tracks(tracks, content, 400.0, 10), (std::vector<double>{100, 70, 160, 40}));
  // Without a known extent fr tracks size from their content.
  EXPECT_EQ(size_tracks(tracks, std::vector<double>{0, 70, 25, 0}, std::nullopt, 0),
            (std::vector<double>{100, 70, 25, 40}));
  // Zero weights get nothing; an overfull axis leaves fr tracks at 0.
  const std::vector<Track> zero{{Track::Kind::fr, 0}, {Track::Kind::fr, 0}};
  EXPECT_EQ(size_tracks(zero, std::vector<double>{0, 0}, 100.0, 0), (std::vector<double>{0, 0}));
  const std::vector<Track> over{{Track::Kind::fixed, 300}, {Track::Kind::fr, 1}};
  EXPECT_EQ(size_tracks(over, std::vector<double>{0, 0}, 100.0, 0), (std::vector<double>{300, 0}));
  // A % row of an auto-height box is an auto track.
  const auto rows = resolve_tracks(std::vector<GridTrack>{GridTrack::of(Length::percent(50))}, false, region, d);
  EXPECT_EQ(rows, (std::vector<Track>{{Track::Kind::auto_, 0}}));
  // The column call above shares this collector, so a count of one also shows that it reported
  // nothing; the entry comes from the % row.
  EXPECT_EQ(d.items.size(), 1u);
}

TEST(Grid, AutoPlacementWithSpans) {
  // Placement never moves back: the 3-wide child skips past the 2-row child
  // to row 3, and the last child follows it.
  const std::vector<GridSpan> spans{{1, 1}, {2, 1}, {1, 2}, {3, 1}, {1, 1}};
  const GridPlacement p = auto_place(spans, 3);
  // Spans are written columns first, areas as row, column, rows, columns. The second child {2, 1}
  // therefore becomes {0, 1, 1, 2}: row 0, column 1, one row high, two columns wide.
  EXPECT_EQ(p.areas, (std::vector<GridArea>{{0, 0, 1, 1}, {0, 1, 1, 2}, {1, 0, 2, 1}, {3, 0, 1, 3}, {4, 0, 1, 1}}));
  EXPECT_EQ(p.rows, 5u);
}

TEST(Grid, HugeSpansAreClampedBeforeUse) {
  constexpr auto big = std::numeric_limits<std::uint64_t>::max();
  const GridSpan s = clamp_span({big, big}, 4);
  EXPECT_EQ(s.columns, 4u);
  EXPECT_EQ(s.rows, max_tracks);
  const std::vector<GridSpan> spans(1000, GridSpan{big, big});
  // The spans go in unclamped, so auto_place has to limit them itself. Every child then fills all
  // 64 columns and max_tracks rows, and the children stack without sharing a row.
  const GridPlacement p = auto_place(spans, 64);
  EXPECT_EQ(p.rows, 1000 * max_tracks);
  EXPECT_EQ(p.areas.back(), (GridArea{999 * max_tracks, 0, max_tracks, 64}));
  // The span starts at track 1 and is cut at the last track: 20 + 30 plus one gap of 5 is 55.
  // Starts add the gap after each track: 0, 10 + 5 = 15, 15 + 20 + 5 = 40.
  EXPECT_DOUBLE_EQ(span_extent(std::vector<double>{10, 20, 30}, 1, big, 5), 55);
  EXPECT_EQ(track_starts(std::vector<double>{10, 20, 30}, 5), (std::vector<double>{0, 15, 40}));
}

}  // namespace
}  // namespace vornask::layout_box
