// A table's rows from its data, its column widths and row geometry, and the
// bounded table: every row stacked into one atom of fixed height.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "layout/engine/place.hpp"
#include "layout/table/place.hpp"
#include "layout/table/style.hpp"
#include "layout/table/table.hpp"
#include "layout_box/resolve.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// A resolved vertical length: none when unset or unresolvable, and after
// `invalid_row_height` when negative.
std::optional<double> checked_row_height(Ctx& ctx, const std::optional<geometry::Length>& length,
                                         const Region& region, std::string_view what) {
  const auto h = ctx.resolve_y(length, region);
  if (!h) return std::nullopt;
  // Zero is allowed and passes through; `what` tells in the diagnostic whether the data rows or
  // the header rows are meant.
  if (*h < 0) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_row_height).arg("what", what).arg("value", *h));
    // None, unlike 0, makes row_atom measure the row from its cells, so a negative height ends up
    // as an automatic one.
    return std::nullopt;
  }
  return h;
}

}  // namespace

namespace table {

// Both callers draw nothing on an empty optional, headers included, while an empty Rows still
// gives a table with its header rows.
std::optional<Rows> table_rows(Ctx& ctx, const model::TableItem& item) {
  const std::string& key = item.data.key;
  const parse::Value* found = parse::resolve_path(ctx.input.params, key);
  Rows rows{};
  // Missing data does not end the function: it is reported and then treated as an empty array, so
  // `empty_behavior` below still decides.
  if (found == nullptr) {
    ctx.diagnostics.push(
        Diagnostic::new_(DiagnosticCode::missing_data).arg("scope", "table data ").arg("key", key));
  } else if (const auto* array = std::get_if<platform::json::Array>(&found->v)) {
    rows = Rows(*array);
  } else {
    // A value of another type ends the table whatever `empty_behavior` says.
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::not_an_array).arg("key", key));
    return std::nullopt;
  }
  if (rows.empty() && item.empty_behavior.value_or(model::EmptyBehavior::collapse) == model::EmptyBehavior::collapse) {
    return std::nullopt;
  }
  return rows;
}

// The result has one entry per column in column order. None marks a column without a declared
// width, which final_widths fills in.
std::vector<std::optional<double>> column_widths(Ctx& ctx, std::span<const model::Column> columns,
                                                 const Region& region) {
  std::vector<std::optional<double>> out;
  out.reserve(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!columns[i].width) {
      out.emplace_back();
      continue;
    }
    // The column's segment stays on the path while its width is resolved, and `mark` takes it off
    // again. CellPath::segment gives none just for a filler, so value() holds here.
    const std::size_t mark = ctx.enter_item(table::CellPath{table::CellPath::Kind::column, i}.segment().value());
    // A declared width that does not resolve, or is negative, becomes 0 and not automatic, so it
    // takes no share of the space left over.
    double w = layout_box::resolve_x(columns[i].width, region, ctx.diagnostics).value_or(0);
    if (w < 0) {
      ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_column_width).arg("value", w));
      w = 0;
    }
    ctx.leave_item(mark);
    out.emplace_back(w);
  }
  return out;
}

// In a region of 500, declared widths 100, none, 150, none leave 250 for two automatic columns, so
// each gets 125. If the declared widths alone pass the region, the automatic ones get 0 and the
// declared ones are not shrunk.
std::vector<double> final_widths(std::span<const std::optional<double>> declared, double region_width) {
  double sum = 0;
  std::size_t autos = 0;
  for (const auto& w : declared) {
    if (w) {
      sum += *w;
    } else {
      ++autos;
    }
  }
  const double auto_width = autos == 0 ? 0 : std::max(0.0, (region_width - sum) / static_cast<double>(autos));
  std::vector<double> out;
  out.reserve(declared.size());
  for (const auto& w : declared) out.push_back(w.value_or(auto_width));
  return out;
}

RowGeom row_geom(Ctx& ctx, const model::TableItem& item, const Region& region) {
  RowGeom g;
  const auto min_default = geometry::Length::pt(default_min_row_height);
  const auto min_h = ctx.resolve_y(item.row.min_height ? item.row.min_height : min_default, region);
  // An unresolvable, zero or negative minimum counts as 0, which leaves the height to the cells.
  g.min_height = min_h && *min_h > 0 ? *min_h : 0;
  g.row_height = checked_row_height(ctx, item.row.height, region, "row");
  // The header-group row uses this height too; without a header spec both are measured.
  if (item.header) g.header_height = checked_row_height(ctx, item.header->height, region, "header");
  const double pad = item.cell_padding.value_or(default_cell_padding);
  // The finite check is needed as well, since NaN is not below 0 and would otherwise spread into
  // each cell's inner width and height.
  if (pad < 0 || !std::isfinite(pad)) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_cell_padding).arg("value", pad));
    g.cell_padding = 0;
  } else {
    g.cell_padding = pad;
  }
  return g;
}

RowBuilder::RowBuilder(Ctx& ctx, const model::TableItem& item, const Region& columns, Rows rows,
                       std::span<const double> widths)
    : ctx_(ctx),
      item_(item),
      rows_(rows),
      geom_{.row = row_geom(ctx, item, columns),
            .grid = ctx.grid_border(item),
            .widths = {widths.begin(), widths.end()},
            .x = columns.x,
            .valign = table_style::authored(ctx.input.template_.styles, item.style_names, *item.style,
                                            &style::Style::vertical_align)},
      base_(ctx.resolve_style(item.style_names, *item.style)) {
  grid = geom_.grid;
  for (const double w : widths) width += w;
  // From here to the destructor ctx.style is the table's style and base_ keeps the caller's. The
  // header atoms come after the swap because their cells resolve over ctx.style, and row() relies
  // on the same state.
  std::swap(ctx_.style, base_);
  group = header_group_atom(ctx_, item_, geom_);
  header = table_header_atom(ctx_, item_, geom_);
}

// The same swap gives the caller its style back, so code in between that changes ctx.style must
// have restored it by now.
RowBuilder::~RowBuilder() { std::swap(ctx_.style, base_); }

// The index picks the data and also sets the alternate style and the image keys, so it must be the
// row's place in the data and below size().
Atom RowBuilder::row(std::size_t i, RowUse use) { return table_row_atom(ctx_, item_, geom_, rows_[i], i, use); }

Region flow_column_region(Ctx& ctx, const model::TableItem& item, const Region& flow_region) {
  if (!item.box) return flow_region;
  const ResolvedBox box = ResolvedBox::resolve(item.box.get(), flow_region, ctx.diagnostics);
  const double w = box.w_or_fill(flow_region, 1);
  // With a region 500 wide and a box of 300 at its left edge without a right margin, `free` is
  // 200: two auto margins shift the table by 100, a left one alone by 200, a right one alone by 0.
  const double free = std::max(0.0, flow_region.x + flow_region.width - (box.x + w + box.margin.right));
  const double offset = box.auto_left ? (box.auto_right ? free / 2 : free) : 0;
  return Region{.height = flow_region.height,
                .x = box.x + box.padding.left + offset,
                .width = std::max(0.0, w - box.padding.left - box.padding.right),
                .font_size = ctx.style.font_size,
                .root_font_size = ctx.style.root_font_size};
}

}  // namespace table

std::optional<Atom> Ctx::guarded_table_atom(const model::TableItem& item, const Region& region) {
  // The refusal comes before the box and data are looked at, so table_in_cell is the one
  // diagnostic raised here.
  if (scope) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::table_in_cell));
    return std::nullopt;
  }
  const ResolvedBox box = ResolvedBox::resolve(item.box.get(), region, diagnostics);
  const double w = box.w_or_fill(region, 1);
  const Region columns{.x = box.x + box.padding.left,
                       .width = std::max(0.0, w - box.padding.left - box.padding.right),
                       .font_size = style.font_size,
                       .root_font_size = style.root_font_size};
  const auto rows = table::table_rows(*this, item);
  if (!rows) return std::nullopt;
  const auto widths = table::final_widths(table::column_widths(*this, item.columns, columns), columns.width);
  Atom atom{.geometry = box};
  double y = 0;
  // Rows are built with their top at 0, so items and boxes are both moved down by the height
  // stacked so far; `y` may grow only after that.
  const auto stack = [&](Atom&& row) {
    move_items(row.items, 0, y);
    std::ranges::move(row.items, std::back_inserter(atom.items));
    for (PlacedBox& b : row.boxes) {
      b.shift(0, y);
      atom.boxes.push_back(std::move(b));
    }
    y += row.height;
  };
  GridBorder grid;
  double table_width = 0;
  {
    // The block ends the builder's hold on ctx.style before the table's own box is made, so the
    // grid and width are copied out first.
    table::RowBuilder built(*this, item, columns, *rows, widths);
    if (built.group) stack(std::move(*built.group));
    if (built.header) stack(std::move(*built.header));
    for (std::size_t i = 0; i < built.size(); ++i) stack(built.row(i));
    grid = built.grid;
    table_width = built.width;
  }
  // Added last, the frame lies over the row grids. It is placed before the padding shift below,
  // which moves it along with the rows.
  if (grid.frame) push_frame(atom.items, *grid.frame, {columns.x, 0, table_width, y});

  // A set height wins; otherwise the minimum beats the maximum. Rows of 80 with padding 10 and 10
  // make 100, which a maximum of 90 and a minimum of 95 turn into 95.
  const double height =
      box.h.value_or(std::max(std::min(y + box.padding.top + box.padding.bottom, box.max_h), box.min_h));
  if (box.padding.top != 0) {
    move_items(atom.items, 0, box.padding.top);
    for (PlacedBox& b : atom.boxes) b.shift(0, box.padding.top);
  }
  // The table's own box is added after the shift because it includes the padding and must stay at
  // the top.
  atom.boxes.push_back(placed_box(item_path(), item.id, box, w, height));
  atom.height = height;
  return with_vertical_margin(std::move(atom), box.margin.top, box.margin.bottom);
}

}  // namespace vornask::layout
