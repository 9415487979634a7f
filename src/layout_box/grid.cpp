/*
 * Takes a grid from its template to track sizes and positions, in steps that pass plain values and
 * keep no state between calls. `axis_tracks` bounds the template, and `resolve_tracks` turns its
 * lengths into points. `auto_place` assigns areas by row and column index alone, without needing
 * sizes. `size_tracks` yields the sizes that `span_extent` and `track_starts` read, and these two
 * must be given the same gap to agree with it.
 */
#include "layout_box/grid.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

#include "layout_box/resolve.hpp"

namespace vornask::layout_box {

AxisTracks axis_tracks(const std::optional<geometry::TrackSpec>& spec) {
  AxisTracks out;
  if (!spec) return out;
  if (const auto* count = std::get_if<geometry::TrackSpec::Count>(&spec->value)) {
    out.count = true;
    out.written = *count;
    // The minimum is taken in 64 bits before the cast, so a huge count cannot be cut to a small
    // one. `written` keeps the raw count for `clamped()`.
    const auto kept = static_cast<std::size_t>(std::min<std::uint64_t>(*count, max_tracks));
    out.tracks.assign(kept, geometry::GridTrack::weight(1));
    return out;
  }
  const auto& list = std::get<geometry::TrackSpec::Tracks>(spec->value);
  out.written = list.size();
  out.tracks.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), max_tracks)));
  return out;
}

std::vector<Track> resolve_tracks(std::span<const geometry::GridTrack> tracks, bool horizontal, const Region& region,
                                  diagnostics::Diagnostics& out) {
  std::vector<Track> resolved;
  resolved.reserve(tracks.size());
  for (const geometry::GridTrack& t : tracks) {
    switch (t.kind) {
      case geometry::GridTrack::Kind::Auto: resolved.push_back({Track::Kind::auto_, 0}); break;
      case geometry::GridTrack::Kind::Fr: resolved.push_back({Track::Kind::fr, std::max(0.0, t.fr)}); break;
      case geometry::GridTrack::Kind::Length: {
        const auto points = horizontal ? resolve_x(t.length, region, out) : resolve_y(t.length, region, out);
        if (points) {
          resolved.push_back({Track::Kind::fixed, std::max(0.0, *points)});
        } else {
          // The resolver has already reported why a length failed, so nothing is added here.
          resolved.push_back({Track::Kind::auto_, 0});
        }
        break;
      }
    }
  }
  return resolved;
}

GridSpan clamp_span(GridSpan span, std::size_t columns) {
  // Zero columns count as one, which keeps the upper bound of the clamp from falling below the
  // lower. A span of 5 by 200 in 3 columns becomes 3 by 64.
  const std::uint64_t cols = std::max<std::uint64_t>(1, columns);
  return {std::clamp<std::uint64_t>(span.columns, 1, cols), std::clamp<std::uint64_t>(span.rows, 1, max_tracks)};
}

GridPlacement auto_place(std::span<const GridSpan> spans, std::size_t columns) {
  GridPlacement out;
  out.areas.reserve(spans.size());
  // At most 64 columns, so that one 64-bit word holds a row's occupancy.
  columns = std::clamp<std::size_t>(columns, 1, max_tracks);
  // Occupied columns per row, from row `base` on: rows above the cursor are
  // never looked at again, so only a window of rows is kept.
  std::deque<std::uint64_t> taken;
  std::size_t base = 0, row = 0, column = 0;
  // Rows past the window read as empty. `r` must not be less than `base`, or the unsigned
  // difference wraps.
  auto bits = [&](std::size_t r) { return r - base < taken.size() ? taken[r - base] : 0; };
  for (const GridSpan& raw : spans) {
    const GridSpan span = clamp_span(raw, columns);
    const auto cs = static_cast<std::size_t>(span.columns), rs = static_cast<std::size_t>(span.rows);
    // Shifting a 64-bit value by 64 is undefined, so the full width has its own case; three
    // columns give binary 111.
    const std::uint64_t mask = cs >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cs) - 1;
    for (;;) {
      // Tested before the shift below, which keeps `column` under 64. The search ends because a
      // clamped span fits at column 0 and rows beyond the window are empty.
      if (column + cs > columns) {
        ++row;
        column = 0;
        while (base < row && !taken.empty()) {
          taken.pop_front();
          ++base;
        }
        base = std::max(base, row);
        continue;
      }
      bool free = true;
      // The area must be free in each row it covers. In 3 columns, a 1-wide, 2-high child takes
      // (0,0) and a 2-wide one (0,1); the next 2-wide child wraps to row 1, finds column 0 taken
      // and lands at (1,1).
      for (std::size_t r = row; r < row + rs && free; ++r) free = ((bits(r) >> column) & mask) == 0;
      if (!free) {
        ++column;
        continue;
      }
      while (taken.size() < row + rs - base) taken.push_back(0);
      for (std::size_t r = row; r < row + rs; ++r) taken[r - base] |= mask << column;
      out.areas.push_back({row, column, rs, cs});
      out.rows = std::max(out.rows, row + rs);
      // The cursor only moves forward, so holes left behind it stay empty.
      column += cs;
      break;
    }
  }
  return out;
}

std::vector<double> size_tracks(std::span<const Track> tracks, std::span<const double> content,
                                std::optional<double> available, double gap) {
  std::vector<double> sizes(tracks.size(), 0);
  const bool share = available && std::isfinite(*available);
  double used = tracks.empty() ? 0 : gap * static_cast<double>(tracks.size() - 1);
  double weights = 0;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    // `content` may be shorter than the tracks; a missing entry measures 0.
    const double measured = i < content.size() ? std::max(0.0, content[i]) : 0;
    switch (tracks[i].kind) {
      case Track::Kind::fixed: sizes[i] = std::max(0.0, tracks[i].value); break;
      case Track::Kind::auto_: sizes[i] = measured; break;
      case Track::Kind::fr:
        if (share) {
          weights += tracks[i].value;
          // Skips the addition to `used`, since this size is known only after the loop.
          continue;
        }
        sizes[i] = measured;
        break;
    }
    used += sizes[i];
  }
  if (share && weights > 0 && std::isfinite(weights)) {
    // Fixed 50, auto 30, 1fr and 3fr in 190 with gap 10: 110 is used, and the rest of 80 splits
    // into 20 and 60. When the others already overflow, fr tracks get 0, not a negative size.
    const double rest = std::max(0.0, *available - used);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      if (tracks[i].kind == Track::Kind::fr) sizes[i] = rest * (tracks[i].value / weights);
    }
  }
  return sizes;
}

double span_extent(std::span<const double> sizes, std::size_t first, std::size_t count, double gap) {
  double total = 0;
  if (first >= sizes.size()) return 0;
  // The count is cut to the tracks that remain, without computing `first + count`, which could
  // overflow. Sizes 10, 20, 30 with gap 5, from 1 for 5 tracks, give 55.
  const std::size_t end = first + std::min(count, sizes.size() - first);
  for (std::size_t i = first; i < end; ++i) total += sizes[i];
  if (end > first) total += gap * static_cast<double>(end - first - 1);
  return total;
}

std::vector<double> track_starts(std::span<const double> sizes, double gap) {
  std::vector<double> starts(sizes.size(), 0);
  double at = 0;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // Sizes 10, 20, 30 with gap 5 start at 0, 15 and 40.
    starts[i] = at;
    at += sizes[i] + gap;
  }
  return starts;
}

}  // namespace vornask::layout_box
