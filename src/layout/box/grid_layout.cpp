// Grid layout of a box's children: tracks sized from lengths, content and fr
// shares, the children placed row by row in the order they are written.
#include <algorithm>
#include <cmath>
#include <string>

#include "layout/box/children.hpp"
#include "layout_box/flex.hpp"
#include "layout_box/grid.hpp"
#include "layout_box/resolve.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using layout_box::Track;

// The axis's tracks, with a warning when more than the cap were asked for.
layout_box::AxisTracks tracks_of(Ctx& ctx, const std::optional<geometry::TrackSpec>& spec, std::string_view axis) {
  // The wording follows how the tracks were written: tracks.count set reads as a number asked for,
  // otherwise as a list cut short. Layout goes on with the capped tracks either way.
  auto tracks = layout_box::axis_tracks(spec);
  if (tracks.clamped()) {
    const std::string n = std::to_string(tracks.written), max = std::to_string(layout_box::max_tracks);
    const std::string detail =
        tracks.count ? "grid asks for " + n + " " + std::string(axis) + " (over the " + max + " cap); only " + max +
                           " apply"
                     : "grid lists " + n + " " + std::string(axis) + " (over the " + max + " cap); only the first " +
                           max + " apply";
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::grid_tracks_clamped).arg("detail", detail));
  }
  return tracks;
}

// Absent, zero, negative and NaN values all come out as 0, because a comparison with NaN is false.
double positive(std::optional<double> v) { return v && *v > 0 ? *v : 0; }

// What one child carries from pass to pass: its area from auto_place, a trial if an auto column
// had to be measured, then the atom that is drawn. An empty atom means that the later passes skip
// the child. The child pointer borrows from the caller's span.
struct Cell {
  BoxChild* child = nullptr;
  layout_box::GridArea area{};
  Trial trial{};
  std::optional<Atom> atom{};
  double dx = 0;
  Region slot{};
};

}  // namespace

// Widths are settled before heights: columns are sized, each child is laid out at the width of its
// area, and the resulting heights size the rows. Stretching comes last because it needs the final
// row heights, and may lay a child out a second time. The offsets written to out are relative to
// the region, and the return value is the extent of all rows with their gaps.
double grid_children(Ctx& ctx, std::span<BoxChild> children, const geometry::OptBox& box, const Region& region,
                     std::uint32_t depth, bool clip, std::vector<PlacedChild>& out) {
  auto columns = tracks_of(ctx, box.columns, "columns");
  const auto rows = tracks_of(ctx, box.rows, "rows");
  // With no columns listed, a single fr track stands in, so the children stack in one column.
  if (columns.tracks.empty()) columns.tracks.push_back(geometry::GridTrack::weight(1));
  const double column_gap =
      positive(layout_box::resolve_x(box.column_gap ? box.column_gap : box.gap, region, ctx.diagnostics));
  const double row_gap = positive(ctx.resolve_y(box.row_gap ? box.row_gap : box.gap, region));
  const auto column_tracks = layout_box::resolve_tracks(columns.tracks, true, region, ctx.diagnostics);
  const std::size_t ncols = column_tracks.size();
  const auto align = box.align_items.value_or(geometry::AlignItems::stretch);

  // Spans clamped to the grid, then the children placed.
  std::vector<layout_box::GridSpan> spans;
  // One span is pushed per child, in order, so that placement.areas[i] belongs to children[i]. A
  // child without a box spec takes one cell.
  for (const BoxChild& c : children) {
    const auto [cs, rs] = c.box != nullptr ? c.box->spans() : std::pair<std::uint64_t, std::uint64_t>{1, 1};
    const auto clamped = layout_box::clamp_span({cs, rs}, ncols);
    if (clamped.columns != cs || clamped.rows != rs) {
      at_child(ctx, c.index, [&] {
        ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::grid_span_clamped)
                                 .arg("columns", static_cast<double>(cs))
                                 .arg("rows", static_cast<double>(rs))
                                 .arg("clamped_columns", static_cast<double>(clamped.columns))
                                 .arg("clamped_rows", static_cast<double>(clamped.rows)));
      });
    }
    spans.push_back(clamped);
  }
  const auto placement = layout_box::auto_place(spans, ncols);
  std::vector<Cell> cells;
  for (std::size_t i = 0; i < children.size(); ++i) cells.push_back({&children[i], placement.areas[i]});

  // Auto columns are as wide as their widest single-column child.
  std::vector<double> column_content(ncols, 0);
  // Children spanning several columns are left out here, so they never widen an auto column.
  for (Cell& cell : cells) {
    if (cell.area.columns != 1 || column_tracks[cell.area.column].kind != Track::Kind::auto_) continue;
    const ResolvedBox& p = cell.child->probe;
    double width = 0;
    // A declared width needs no trial: a width of 80 with margins of 5 on both sides asks for 90.
    if (p.w) {
      width = *p.w + p.margin.left + p.margin.right;
    } else {
      // The column widths are not known yet, so the trial runs against the whole region. It stays
      // in the cell so that the next pass can reuse it instead of laying the child out again.
      cell.trial = trial_child(ctx, *cell.child, region, depth);
      if (cell.trial.atom) width = content_width(*cell.trial.atom, region) + p.margin.left + p.margin.right;
    }
    column_content[cell.area.column] = std::max(column_content[cell.area.column], width);
  }
  const auto column_sizes = layout_box::size_tracks(column_tracks, column_content, region.width, column_gap);
  const auto column_starts = layout_box::track_starts(column_sizes, column_gap);

  // Each child laid out across the columns it spans.
  for (Cell& cell : cells) {
    const double run = layout_box::span_extent(column_sizes, cell.area.column, cell.area.columns, column_gap);
    // Widths in % are of the child's area.
    cell.slot = Region{.height = region.height,
                       .x = region.x + column_starts[cell.area.column],
                       .width = run,
                       .font_size = region.font_size,
                       .root_font_size = region.root_font_size};
    // A trial whose first border box already has the width of the area less the child's margins is
    // kept. At 90 drawn, a run of 100 with margins of 5 and 5 matches.
    if (cell.trial.atom) {
      const ResolvedBox& p = cell.child->probe;
      const double drawn = cell.trial.atom->boxes.empty() ? 0 : cell.trial.atom->boxes.front().border.w;
      const bool same = std::abs(drawn - (run - p.margin.left - p.margin.right)) <= same_size;
      // The match is tested first so that it costs no reflow. When spend_reflow refuses, the trial
      // is used although its width differs.
      if (same || !spend_reflow(ctx)) {
        // The trial was laid out at the region's left edge, so it has to be moved to its column. A
        // child laid out in its slot is already there and keeps a dx of 0.
        cell.dx = cell.slot.x - region.x;
        cell.atom = commit(ctx, cell.trial);
      } else {
        cell.atom = lay_child(ctx, *cell.child, cell.slot, depth);
      }
    } else if (cell.trial.held) {
      commit(ctx, cell.trial);  // nothing drawn: keep what it reported
    } else {
      cell.atom = lay_child(ctx, *cell.child, cell.slot, depth);
    }
    // A clipping box gets no overflow warning. The child's margins count towards the width
    // compared with its area.
    if (!clip && cell.atom && cell.atom->geometry && cell.atom->geometry->w) {
      const ResolvedBox& g = *cell.atom->geometry;
      const double child = *g.w + g.margin.left + g.margin.right;
      if (child > run + overhang_tolerance) {
        at_child(ctx, cell.child->index, [&] {
          ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::grid_column_overflow)
                                   .arg("child", child)
                                   .arg("track", run)
                                   .arg("span", static_cast<double>(cell.area.columns)));
        });
      }
    }
  }

  // Rows: the listed tracks, then auto rows as far as the children reach.
  // Fr rows share a definite height; without one they are auto rows.
  const std::size_t nrows = std::max(placement.rows, rows.tracks.size());
  std::vector<Track> row_tracks = layout_box::resolve_tracks(rows.tracks, false, region, ctx.diagnostics);
  // nrows is at least the number of listed rows, so this only appends: two listed rows and
  // children reaching four rows give two more auto rows.
  row_tracks.resize(nrows, Track{Track::Kind::auto_, 0});
  const bool fr_rows = std::ranges::any_of(row_tracks, [](const Track& t) { return t.kind == Track::Kind::fr; });
  if (fr_rows && !region.height) ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::grid_fr_no_basis));
  // The rows whose height comes from their content, and so the ones that may grow for a spanning
  // child.
  const auto measured = [&](const Track& t) { return t.kind == Track::Kind::auto_ || (t.kind == Track::Kind::fr && !region.height); };
  std::vector<double> row_content(nrows, 0);
  for (const Cell& cell : cells) {
    // Spanning children wait for the loop after size_tracks, where the heights of the rows they
    // cover are known.
    if (!cell.atom || cell.area.rows != 1) continue;
    row_content[cell.area.row] = std::max(row_content[cell.area.row], cell.atom->height);
  }
  auto row_sizes = layout_box::size_tracks(row_tracks, row_content, region.height, row_gap);
  // A child spanning rows that are too short for it makes the last auto row
  // it spans taller.
  for (const Cell& cell : cells) {
    // The sizes change as the loop runs, so a later child sees the growth made for an earlier one.
    // A child 90 high over an extent of 70 adds 20 to one row.
    if (!cell.atom || cell.area.rows == 1) continue;
    const double short_by =
        cell.atom->height - layout_box::span_extent(row_sizes, cell.area.row, cell.area.rows, row_gap);
    if (!(short_by > 0)) continue;
    // The test comes before the decrement, which keeps the unsigned index from passing the first
    // row: an area at row 1 spanning 3 rows visits 3, 2, 1. If none of them is measured, nothing
    // grows and the child overhangs.
    for (std::size_t r = cell.area.row + cell.area.rows; r-- > cell.area.row;) {
      if (measured(row_tracks[r])) {
        row_sizes[r] += short_by;
        break;
      }
    }
  }
  // Taken after the growth above, since a taller row moves the rows below it.
  const auto row_starts = layout_box::track_starts(row_sizes, row_gap);

  for (Cell& cell : cells) {
    if (!cell.atom) continue;
    Atom& atom = *cell.atom;
    const double area = layout_box::span_extent(row_sizes, cell.area.row, cell.area.rows, row_gap);
    // Checked before stretching, so the height compared is the one the content asked for.
    if (!clip && atom.height > area + overhang_tolerance) {
      at_child(ctx, cell.child->index, [&] {
        if (cell.area.rows == 1) {
          ctx.diagnostics.push(
              Diagnostic::new_(DiagnosticCode::grid_row_overflow).arg("child", atom.height).arg("track", area));
        } else {
          ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::grid_span_overflow)
                                   .arg("child", atom.height)
                                   .arg("track", area)
                                   .arg("span", static_cast<double>(cell.area.rows)));
        }
      });
    }
    // Stretching is for sizable children without a height of their own.
    if (align == geometry::AlignItems::stretch && cell.child->sizable && !cell.child->probe.h && atom.geometry) {
      // The part of the atom outside its border is kept: in an area of 100, an atom 60 high with a
      // border box of 50 gets a target of 90. A reflow is spent only if that is taller than the
      // present border box by more than same_size.
      const double target = area - (atom.height - border_height(atom));
      if (target > border_height(atom) + same_size && spend_reflow(ctx)) {
        if (auto again = lay_child(ctx, *cell.child, cell.slot, depth, target)) {
          atom = std::move(*again);
          // The new atom was laid out in its slot, so the offset of a reused trial must not be
          // added again. If the second layout gives nothing, the first atom and its offset stay.
          cell.dx = 0;
        }
      }
    }
    // Alignment uses the height after any stretching. The atom is moved out on the next line, so
    // its height has to be read here.
    const double dy = row_starts.empty() ? 0 : row_starts[cell.area.row] + layout_box::align_offset(align, area, atom.height);
    out.push_back({cell.child->index, std::move(atom), cell.dx, dy});
  }
  return layout_box::span_extent(row_sizes, 0, row_sizes.size(), row_gap);
}

}  // namespace vornask::layout
