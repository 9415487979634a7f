// Repeats in a flow body: the elements of the bound array, imposition grids
// with their cut marks, and stacked cards.
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "layout/engine/flow.hpp"
#include "layout/engine/fragments.hpp"
#include "layout/engine/place.hpp"
#include "layout/repeat/imposition.hpp"
#include "layout_box/resolve.hpp"
#include "parse/params.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// A gap counts only as a number above 0.
double gap_or_zero(std::optional<double> gap) { return gap && *gap > 0 ? *gap : 0.0; }

// The elements shared by the scopes of their cells or cards: each scope
// points into the one list instead of copying its element.
using Elements = std::shared_ptr<const std::vector<parse::Value>>;

// The element pointer shares ownership of the whole list, so a scope that outlives the placing
// loop still keeps its element alive. The list is const and does not grow, which keeps the address
// valid.
Scope element_scope(const std::string& key, const Elements& elements, std::size_t i) {
  return Scope{.label_a = key,
               .label_b = key,
               .element = std::shared_ptr<const parse::Value>(elements, &(*elements)[i]),
               .index = i};
}

}  // namespace

// Returns a copy of the array, or nothing after a diagnostic when the path is missing or holds
// another type. An empty array is a normal result, left to the caller to handle.
std::optional<std::vector<parse::Value>> Ctx::array_elements(std::string_view key, std::string_view label) {
  const parse::Value* found = parse::resolve_path(input.params, key);
  if (found == nullptr) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::missing_data)
                         .arg("scope", std::string(label) + " data ")
                         .arg("key", key));
    return std::nullopt;
  }
  const auto* array = std::get_if<platform::json::Array>(&found->v);
  if (array == nullptr) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::not_an_array).arg("key", key));
    return std::nullopt;
  }
  return *array;
}

// Fixes the cell size and the start page first, then places the elements one by one through
// slot_of, and adds the cut marks last, when the pages reached are known. An empty array leaves
// the flow untouched and reports nothing about the grid.
void Ctx::place_repeat(const model::RepeatItem& item, const Region& region, FlowLayouter& flow) {
  auto found = array_elements(item.data.key, "repeat");
  if (!found || found->empty()) return;
  const Elements elements = std::make_shared<const std::vector<parse::Value>>(std::move(*found));

  const model::GridSpec& spec = item.grid;
  const repeat::GridClamp clamp = repeat::clamp_grid(spec.columns, spec.rows);
  if (clamp.changed()) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::imposition_grid_clamped)
                         .arg("columns", static_cast<double>(clamp.written.columns))
                         .arg("rows", static_cast<double>(clamp.written.rows))
                         .arg("max", static_cast<double>(repeat::max_cells))
                         .arg("clamped_columns", static_cast<double>(clamp.clamped.columns))
                         .arg("clamped_rows", static_cast<double>(clamp.clamped.rows)));
  }
  // Checked after the clamp, so a clamped grid is reported even when the flow takes no more
  // content.
  if (flow.truncated) return;
  const repeat::GridCounts grid = clamp.clamped;
  const double column_gap =
      gap_or_zero(layout_box::resolve_x(spec.column_gap ? spec.column_gap : spec.gap, region, diagnostics));
  const double row_gap = gap_or_zero(resolve_y(spec.row_gap ? spec.row_gap : spec.gap, region));
  // Sized from the full height of the flow, not from what is left on the page, so cells are equal
  // on every page and a partly used start page holds fewer rows instead of smaller ones.
  const repeat::Cells cells = repeat::cell_sizes(flow.width, flow.bottom - flow.top, grid, column_gap, row_gap);

  // Where the grid starts, and how many of its rows the start page holds.
  double start = flow.top;
  std::uint64_t first_rows = grid.rows;
  if (item.break_before == model::BreakBefore::auto_ && !flow.fresh) {
    first_rows = repeat::first_page_rows(flow.bottom - flow.cursor, cells.height, cells.row_gap, grid.rows);
    if (first_rows > 0) {
      start = flow.cursor;
    } else {
      // No row fits below the cursor, so the grid moves to a new page with all its rows, and
      // `start` stays at the flow's top.
      first_rows = grid.rows;
      if (!flow.break_page(diagnostics)) return;
    }
  } else if (!flow.fresh && !flow.break_page(diagnostics)) {
    return;
  }

  // Read after any break above, because slot page offsets count from the page the grid really
  // starts on.
  const std::size_t start_page = flow.pages.size() - 1;
  const auto direction = spec.direction.value_or(model::GridDirection::row);
  Fragments fragments;
  std::optional<std::size_t> last_page;
  for (std::size_t i = 0; i < elements->size(); ++i) {
    const repeat::SlotPlace at = repeat::slot_of(i, grid, first_rows, direction);
    const std::size_t page = start_page + at.page_offset;
    // Pages are opened only when a slot needs them. Page offsets never fall as i grows, so once a
    // page can't be reached no later element could be placed either.
    bool reached = true;
    while (reached && flow.pages.size() <= page) reached = flow.break_page(diagnostics);
    if (!reached) break;  // the page cap: the rest is dropped
    const Slot slot{.height = cells.height,
                    .x = flow.x + static_cast<double>(at.column) * cells.column_pitch(),
                    .width = cells.width};
    // The slot carries x but no y: the cell is laid out from height 0 and its items and boxes are
    // then moved down together by the same y.
    CellFill fill = layout_cell_slot(item.cell, slot, element_scope(item.data.key, elements, i));
    // Only the start page begins at `start`. With a start of 200 and a row pitch of 110, row 2
    // lies at 420 there.
    const double y = (at.page_offset == 0 ? start : flow.top) + static_cast<double>(at.row) * cells.row_pitch();
    PageBuild& target = flow.pages[page];
    move_items(fill.items, 0, y);
    std::move(fill.items.begin(), fill.items.end(), std::back_inserter(target.items));
    for (PlacedBox& b : fill.boxes) {
      b.shift(0, y);
      target.boxes.push_back(std::move(b));
    }
    fragments.cover(page, y, y + cells.height);
    last_page = page;
  }

  // Without a placed cell `last_page` is empty and no marks are drawn. A page that is only partly
  // filled still gets the marks of its whole grid.
  if (item.cut_marks.value_or(false) && last_page) {
    const auto [sheet_width, sheet_height] = input.template_.page.dimensions_pt();
    std::optional<repeat::Clipped> clipped;
    for (std::size_t page = start_page; page <= *last_page; ++page) {
      const bool first = page == start_page;
      repeat::CutMarks marks = repeat::cut_marks(repeat::mark_geometry(
          sheet_width, sheet_height, page_margin[0], flow.x, first ? start : flow.top, cells, grid.columns,
          first ? first_rows : grid.rows));
      std::vector<LayoutItem>& out = flow.pages[page].items;
      for (layout_tree::LineShape& tick : marks.ticks) out.emplace_back(std::move(tick));
      // Only the first page with a clipped side is kept, so a repeat gives at most one such
      // diagnostic however many pages it covers.
      if (!clipped && marks.clipped.any()) clipped = marks.clipped;
    }
    if (clipped) diagnostics.push(Diagnostic::new_(DiagnosticCode::cut_marks_clipped).arg("sides", clipped->sides()));
  }

  // Nothing more goes on the grid's last page.
  flow.cursor = flow.bottom;
  // The page must count as used: a following repeat that found it fresh would start at the flow's
  // top, over this grid.
  flow.fresh = false;
  fragments.emit(item_path(), item.id, flow.x, flow.width, flow.pages);
}

// Stacks one card per element, each built as a container under its own element scope and handed to
// the flow. The loop ends early once the flow is truncated.
void Ctx::place_repeat_flow(const model::RepeatFlowItem& item, const Region& region, FlowLayouter& flow) {
  auto found = array_elements(item.data.key, "repeat_flow");
  if (!found) return;
  const Elements elements = std::make_shared<const std::vector<parse::Value>>(std::move(*found));
  const double gap = gap_or_zero(resolve_y(item.gap, region));

  // The surrounding scope is set aside while the cards use theirs. The loop has no return in it,
  // so the scope is put back before the fragments are emitted.
  std::optional<Scope> outer = std::exchange(scope, std::nullopt);
  Fragments fragments;
  for (std::size_t i = 0; i < elements->size() && !flow.truncated; ++i) {
    // The gap goes before a card, so none follows the last one, and it is left out at the top of a
    // fresh page.
    if (i > 0 && !flow.fresh) flow.cursor += gap;
    scope = element_scope(item.data.key, elements, i);
    const std::size_t mark = enter_item("item");
    if (auto card = container_atom(item.item, region, 1)) {
      // Read before the card is moved from on the next line.
      const double height = card->height;
      flow.place(h_auto_margin(std::move(*card), region), diagnostics);
      fragments.track(flow, height);
    }
    leave_item(mark);
  }
  scope = std::move(outer);
  fragments.emit(item_path(), item.id, flow.x, flow.width, flow.pages);
}

}  // namespace vornask::layout
