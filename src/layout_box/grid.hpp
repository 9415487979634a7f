// Grid arithmetic: the tracks of an axis, spans clamped to the grid, row-major
// auto-placement and track sizing (lengths, then auto tracks from their
// content, then fr tracks sharing what is left). Counts come from the
// template unbounded, so every one is clamped before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "diagnostics/diagnostic.hpp"
#include "geometry/grid.hpp"
#include "layout_box/region.hpp"

namespace vornask::layout_box {

// Tracks per axis, and the rows a span may cover.
inline constexpr std::size_t max_tracks = 64;

// One track resolved to points: a fixed size, auto, or an fr share.
struct Track {
  enum class Kind : std::uint8_t { fixed, auto_, fr };
  Kind kind = Kind::auto_;
  double value = 0;  // points for a fixed track, the weight for an fr track

  friend bool operator==(const Track&, const Track&) = default;
};

// The explicit tracks of an axis as written, at most 64: absent is none, a
// count is that many 1fr tracks. `written` is the number asked for, kept for
// the warning when it was more than 64.
struct AxisTracks {
  std::vector<geometry::GridTrack> tracks;
  std::uint64_t written = 0;
  bool count = false;  // given as a track count
  bool clamped() const { return written > tracks.size(); }
};
AxisTracks axis_tracks(const std::optional<geometry::TrackSpec>& spec);

// A track list resolved against the content box: lengths horizontally
// (`%` of the width) or vertically (`%` of a known height; a length that
// does not resolve is an auto track). Negative sizes count as 0.
std::vector<Track> resolve_tracks(std::span<const geometry::GridTrack> tracks, bool horizontal, const Region& region,
                                  diagnostics::Diagnostics& out);

// A child's area: first row and column, and how many of each it covers.
struct GridArea {
  std::size_t row = 0, column = 0, rows = 1, columns = 1;
  friend bool operator==(const GridArea&, const GridArea&) = default;
};

struct GridSpan {
  std::uint64_t columns = 1, rows = 1;
};

// A span within the grid: at most `columns` columns and `max_tracks` rows
// (at least one of each).
GridSpan clamp_span(GridSpan span, std::size_t columns);

// Row-major auto-placement: each child takes the first free area at or after
// the place of the child before it, moving to the next row when its columns
// do not fit. Spans must be clamped. `rows` is how many rows the areas
// reach.
struct GridPlacement {
  std::vector<GridArea> areas;
  std::size_t rows = 0;
};
GridPlacement auto_place(std::span<const GridSpan> spans, std::size_t columns);

// The sizes of one axis's tracks. Fixed tracks keep their size; an auto
// track takes `content[i]` (the largest of its single-track children); fr
// tracks share what `available` leaves after the others and the gaps, by
// weight, when `available` is known; without it they size as auto tracks.
// A zero sum of weights gives them nothing.
std::vector<double> size_tracks(std::span<const Track> tracks, std::span<const double> content,
                                std::optional<double> available, double gap);

// The extent of `count` tracks from `first` with the gaps between them.
double span_extent(std::span<const double> sizes, std::size_t first, std::size_t count, double gap);

// Where each track starts, from 0, with gaps between.
std::vector<double> track_starts(std::span<const double> sizes, double gap);

}  // namespace vornask::layout_box
