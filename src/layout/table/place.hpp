// A table in a flow body: its rows placed one by one with the flow's cursor,
// pages broken between rows with the header rows repeated on each
// continuation page, and the outer frame and the table's entries drawn once
// per page it touches.
#pragma once

#include <algorithm>
#include <cstddef>

#include "layout/engine/fragments.hpp"
#include "layout/table/table.hpp"

namespace vornask::layout::table {

// The column region inside a flow region: the table's box (its width,
// horizontal margins with auto centring, padding), keeping the flow's
// height; the flow region itself without a box.
Region flow_column_region(Ctx& ctx, const model::TableItem& item, const Region& flow_region);

// `Flow` is the page stacker (pages, top, bottom, cursor, fresh, truncated,
// place, break_page); every row is built once and each placed once (the
// header rows copied for each continuation page).
template <class Flow>
void place_in_flow(Ctx& ctx, const model::TableItem& item, const Region& flow_region, Flow& flow) {
  const Region columns = flow_column_region(ctx, item, flow_region);
  const auto rows = table_rows(ctx, item);
  if (!rows) return;
  const auto widths = final_widths(column_widths(ctx, item.columns, columns), columns.width);
  double total = 0;
  for (const double w : widths) total += w;
  constexpr double width_tolerance = 0.01;
  if (total > columns.width + width_tolerance) {
    ctx.diagnostics.push(diagnostics::Diagnostic::new_(diagnostics::DiagnosticCode::table_too_wide)
                             .arg("total", total)
                             .arg("avail", columns.width));
  }
  BuiltRows built = build_rows(ctx, item, columns, *rows, widths);
  Fragments fragments;
  const auto place = [&](Atom atom) {
    const double h = atom.height;
    flow.place(std::move(atom), ctx.diagnostics);
    fragments.track(flow, h);
  };
  const auto place_headers = [&] {
    if (built.group) place(*built.group);
    if (built.header) place(*built.header);
  };

  if (item.keep_together.value_or(false) && !flow.fresh) {
    double t = (built.group ? built.group->height : 0) + (built.header ? built.header->height : 0);
    for (const Atom& row : built.data) t += row.height;
    if (flow.bottom < flow.cursor + t && flow.bottom - flow.top >= t) flow.break_page(ctx.diagnostics);
  }
  place_headers();
  const bool auto_break = item.auto_page_break.value_or(true);
  const bool repeat = item.repeat_header.value_or(true);
  for (Atom& row : built.data) {
    if (flow.truncated) break;
    if (flow.bottom < flow.cursor + row.height && !flow.fresh) {
      if (!auto_break) {
        ctx.diagnostics.push(
            diagnostics::Diagnostic::new_(diagnostics::DiagnosticCode::row_overflow).arg("key", item.data.key));
        break;
      }
      if (!flow.break_page(ctx.diagnostics)) break;
      if (repeat) place_headers();
    }
    place(std::move(row));
  }
  if (built.grid.frame) fragments.draw_frame(*built.grid.frame, columns.x, built.width, flow.pages);
  fragments.emit(ctx.item_path(), item.id, columns.x, built.width, flow.pages);
}

}  // namespace vornask::layout::table
