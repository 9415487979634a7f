// A table in a flow body: its rows placed one by one with the flow's cursor,
// pages broken between rows with the header rows repeated on each
// continuation page, and the outer frame and the table's entries drawn once
// per page it touches.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "layout/engine/fragments.hpp"
#include "layout/table/table.hpp"

namespace vornask::layout::table {

// The column region inside a flow region: the table's box (its width,
// horizontal margins with auto centring, padding), keeping the flow's
// height; the flow region itself without a box.
Region flow_column_region(Ctx& ctx, const model::TableItem& item, const Region& flow_region);

// The data rows a flow-body table built to place, and those it placed: one
// more built than placed when the page cap or a row that may not move
// stopped it; the rest were only checked.
struct FlowRows {
  std::size_t built = 0, placed = 0;
};

// `Flow` is the page stacker (pages, top, bottom, cursor, fresh, truncated,
// place, break_page); every row is built once and each placed once (the
// header rows copied for each continuation page).
template <class Flow>
FlowRows place_in_flow(Ctx& ctx, const model::TableItem& item, const Region& flow_region, Flow& flow) {
  FlowRows counts;
  const Region columns = flow_column_region(ctx, item, flow_region);
  const auto rows = table_rows(ctx, item);
  if (!rows) return counts;
  const auto widths = final_widths(column_widths(ctx, item.columns, columns), columns.width);
  double total = 0;
  for (const double w : widths) total += w;
  constexpr double width_tolerance = 0.01;
  if (total > columns.width + width_tolerance) {
    ctx.diagnostics.push(diagnostics::Diagnostic::new_(diagnostics::DiagnosticCode::table_too_wide)
                             .arg("total", total)
                             .arg("avail", columns.width));
  }
  RowBuilder built(ctx, item, columns, *rows, widths);
  // What placing raises follows what building every row raised, as when the
  // rows were all built before the first was placed.
  Diagnostics placing;
  Fragments fragments;
  const auto place = [&](Atom atom) {
    const double h = atom.height;
    flow.place(std::move(atom), placing);
    fragments.track(flow, h);
  };
  const auto place_headers = [&] {
    if (built.group) place(*built.group);
    if (built.header) place(*built.header);
  };

  // Keeping together needs every row's height first; otherwise each row is
  // built when it is placed and dropped with its page's turn.
  const bool keep = item.keep_together.value_or(false) && !flow.fresh;
  std::vector<Atom> held;
  if (keep) {
    counts.built = built.size();
    held.reserve(built.size());
    double t = (built.group ? built.group->height : 0) + (built.header ? built.header->height : 0);
    for (std::size_t i = 0; i < built.size(); ++i) {
      held.push_back(built.row(i));
      t += held.back().height;
    }
    if (flow.bottom < flow.cursor + t && flow.bottom - flow.top >= t) flow.break_page(placing);
  }
  place_headers();
  const bool auto_break = item.auto_page_break.value_or(true);
  const bool repeat = item.repeat_header.value_or(true);
  std::size_t next = 0;  // the first row not built yet
  while (next < built.size() && !flow.truncated) {
    Atom row = keep ? std::move(held[next]) : built.row(next);
    ++next;
    if (!keep) ++counts.built;
    if (flow.bottom < flow.cursor + row.height && !flow.fresh) {
      if (!auto_break) {
        placing.push(
            diagnostics::Diagnostic::new_(diagnostics::DiagnosticCode::row_overflow).arg("key", item.data.key));
        break;
      }
      if (!flow.break_page(placing)) break;
      if (repeat) place_headers();
    }
    place(std::move(row));
    ++counts.placed;
  }
  // The rows left unplaced still report what they raise, but are not kept.
  if (!keep) {
    for (; next < built.size(); ++next) built.row(next, RowUse::checked);
  }
  if (built.grid.frame) fragments.draw_frame(*built.grid.frame, columns.x, built.width, flow.pages);
  fragments.emit(ctx.item_path(), item.id, columns.x, built.width, flow.pages);
  ctx.diagnostics.extend(std::move(placing));
  return counts;
}

}  // namespace vornask::layout::table
