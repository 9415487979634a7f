// The cells of a table's rows: a data row's styles (alternate and
// conditional layers) and its cells' content, the header row and the
// header-group row.
#include <string>

#include "image/prepare.hpp"
#include "layout/engine/visibility.hpp"
#include "layout/table/style.hpp"
#include "layout/table/table.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using VAlign = style::VerticalAlign;

// Conditions past this count are not evaluated and raise nothing.
constexpr std::size_t max_row_conditions = 16;

// Looks at the named and inline styles alone, not at ctx.style, so none means that this level
// leaves the alignment to its fallbacks.
std::optional<VAlign> authored_valign(const Ctx& ctx, std::span<const std::string> names, const style::Style& own) {
  return table_style::authored(ctx.input.template_.styles, names, own, &style::Style::vertical_align);
}

// A cell's vertical alignment: its own level's, else the first of the
// fallbacks that is set, else middle.
VAlign cell_valign(const Ctx& ctx, std::span<const std::string> names, const style::Style& own,
                   std::optional<VAlign> fallback, std::optional<VAlign> table) {
  // With nothing set on the column, `top` on the row and `bottom` on the table, the cell gets
  // `top`.
  return authored_valign(ctx, names, own).or_else([&] { return fallback; }).or_else([&] { return table; })
      .value_or(VAlign::middle);
}

// The style with the named styles (the first 16 known ones) and then the
// inline style laid over it.
ComputedStyle overlay(const Ctx& ctx, ComputedStyle s, std::span<const std::string> names, const style::Style& own) {
  const auto& registry = ctx.input.template_.styles;
  // A name the registry lacks is skipped without a diagnostic here, yet it still uses up one of
  // the places under the limit.
  for (const std::string& name : names.first(std::min(names.size(), table_style::max_style_names))) {
    if (const auto it = registry.find(name); it != registry.end()) s = s.overlaid(it->second);
  }
  return s.overlaid(own);
}

// The row conditions laid over the row style, each mismatch warned once per
// condition for the whole request.
void apply_conditions(Ctx& ctx, const model::TableItem& item, const parse::Value& row, ComputedStyle& s,
                      std::optional<VAlign>& valign) {
  // Matching does not stop at the first hit: each matching condition is laid over the result so
  // far, so later ones win where they set the same property.
  const auto& conditions = item.row.conditional_styles;
  const std::size_t n = std::min(conditions.size(), max_row_conditions);
  for (std::size_t j = 0; j < n; ++j) {
    const model::RowConditionalStyle& c = conditions[j];
    const parse::Value* value = parse::resolve_path(row, c.when.key);
    const PredicateOutcome outcome = eval_predicate(value, c.when.equals ? &*c.when.equals : nullptr);
    if (outcome == PredicateOutcome::match) {
      s = overlay(ctx, std::move(s), c.style_names, *c.style);
      // The alignment is tracked beside the style, and a match that does not set one keeps what
      // the row had before.
      if (const auto v = authored_valign(ctx, c.style_names, *c.style)) valign = v;
      continue;
    }
    if (outcome == PredicateOutcome::no_match) continue;
    const DiagnosticCode code = outcome == PredicateOutcome::type_mismatch
                                    ? DiagnosticCode::row_condition_type_mismatch
                                    : DiagnosticCode::row_condition_value_not_bool;
    const std::string path = ctx.item_path() + ".row.conditionalStyles[" + std::to_string(j) + "]";
    // The key holds the code and the condition's path but no row index, so a hundred rows with the
    // same mismatch give one warning, while a different kind of mismatch on that condition gives
    // its own.
    if (!ctx.warned_row_conditions.first(std::string(code.as_str()) + ":" + path)) continue;
    ctx.diagnostics.push(Diagnostic::new_(code).arg("key", c.when.key).with_path(path));
  }
}

table::CellContent cell_content(Ctx& ctx, const model::TableItem& item, const model::Column& column,
                                const parse::Value& row, std::size_t index,
                                const std::shared_ptr<const parse::Value>& shared) {
  // A container wins over a data binding. `shared` is set by table_row_atom whenever some column
  // has a container. The cell keeps the row copy alive through it, but holds a plain pointer to
  // the container, so the model must outlive the cell.
  if (column.cell && shared) {
    return table::ItemsCell{.scope = {.label_a = item.data.key, .label_b = item.data.key, .element = shared,
                                      .index = index},
                            .container = column.cell.get()};
  }
  // Empty text rather than no cell keeps the column's place in the row, and lets merge_empty join
  // it to a filled neighbour on its left.
  if (!column.data) return table::TextCell{};
  const model::Binding& binding = *column.data;
  const bool document = binding.scope == model::BindingScope::document;
  const model::ColumnType type = column.type.value_or(model::ColumnType::text);
  if (type == model::ColumnType::image) {
    // draw_image_cell looks the asset up by this exact key and reports missing_asset if there is
    // none. A document binding `logo` gives `dyn:logo`, the same for each row; a row binding
    // includes the table's data key and the row index.
    std::string key = document ? "dyn:" + binding.key
                               : image::cell_asset_key(item.data.key, index, binding.key);
    return table::ImageCell{.key = std::move(key), .fit = column.fit.value_or(model::ImageFit::contain)};
  }
  // The row is passed just for a row binding; a document one gets null, so it is not looked up in
  // the row. Images have returned by now, so their binding is not resolved as text.
  std::string text = ctx.resolve_binding(binding, document ? nullptr : &row, item.data.key);
  if (type == model::ColumnType::qr_code) return table::QrCell{std::move(text)};
  return table::TextCell{std::move(text)};
}

// A missing label and one whose content does not resolve both give empty text, so the header keeps
// a cell for that column.
std::string label_text(Ctx& ctx, const std::optional<std::string>& label) {
  if (!label) return {};
  return ctx.resolve_content(*label, nullptr, nullptr).value_or(std::string());
}

// A copy that paints nothing of its own box: no background, no borders.
ComputedStyle without_box(ComputedStyle s, bool hidden) {
  // row_atom paints the row style once behind all cells, so a cell that kept the background or
  // borders would paint them a second time.
  s.background_color.reset();
  s.border_width = {};
  // Hidden cells are still laid out and keep their height and boxes; zero opacity is what makes
  // their text invisible.
  if (hidden) s.opacity = 0;
  return s;
}

}  // namespace

namespace table {

// Expects ctx.style to be the table's style, as RowBuilder sets it. The layers are the row's
// style, the alternate one, the conditions, then the column's, each over the ones before.
Atom table_row_atom(Ctx& ctx, const model::TableItem& item, const TableGeom& geom, const parse::Value& row,
                    std::size_t index, RowUse use) {
  const model::RowSpec& spec = item.row;
  ComputedStyle row_style = ctx.resolve_style(spec.style_names, *spec.style);
  std::optional<VAlign> row_valign = authored_valign(ctx, spec.style_names, *spec.style);
  // The index starts at 0, so the alternate style falls on the second, fourth and sixth rows.
  if (index % 2 == 1) {
    row_style = overlay(ctx, std::move(row_style), spec.alternate_style_names, *spec.alternate_style);
    if (const auto v = authored_valign(ctx, spec.alternate_style_names, *spec.alternate_style)) row_valign = v;
  }
  apply_conditions(ctx, item, row, row_style, row_valign);

  ComputedStyle base = row_style;
  // Now ctx.style is the row's style, over which the columns resolve, and `base` holds the
  // table's. `row_style` stays a copy of its own because row_atom needs it after the swap back.
  std::swap(ctx.style, base);
  std::shared_ptr<const parse::Value> shared;
  // The row is copied once, and just when a container needs it; the cells of that row then share
  // the copy.
  if (std::ranges::any_of(item.columns, [](const model::Column& c) { return static_cast<bool>(c.cell); })) {
    shared = std::make_shared<const parse::Value>(row);
  }
  std::vector<Cell> cells;
  cells.reserve(item.columns.size());
  for (std::size_t i = 0; i < item.columns.size(); ++i) {
    const model::Column& column = item.columns[i];
    const std::size_t mark = ctx.enter_item(*CellPath{CellPath::Kind::column, i}.segment());
    CellContent content = cell_content(ctx, item, column, row, index, shared);
    ComputedStyle s = ctx.resolve_style(column.style_names, *column.style);
    // Set after resolving, so the order column, row, table, middle decides here whatever
    // resolve_style gave.
    s.vertical_align = cell_valign(ctx, column.style_names, *column.style, row_valign, geom.valign);
    ctx.leave_item(mark);
    cells.push_back(Cell{.path = {CellPath::Kind::column, i},
                         .style = std::move(s),
                         .id = column.id,
                         .content = std::move(content),
                         .width = i < geom.widths.size() ? geom.widths[i] : 0});
  }
  // The table's style must be back before returning, or the next row would resolve over this
  // one's.
  std::swap(ctx.style, base);
  // Merging comes after the styles are resolved, so the left cell keeps its own style and id and
  // just grows: widths 50, 30, 40 with the middle text empty become 80 and 40. Empty cells at the
  // start of the row have nothing to join and stay apart.
  if (item.merge_empty_cells.value_or(false)) cells = merge_empty(std::move(cells));
  return row_atom(ctx, geom, geom.row.row_height, std::move(cells), row_style, false, use);
}

// One label is enough for a header row with a cell for each column; an empty label string counts
// as set.
std::optional<Atom> table_header_atom(Ctx& ctx, const model::TableItem& item, const TableGeom& geom) {
  if (std::ranges::none_of(item.columns, [](const model::Column& c) { return c.label.has_value(); })) {
    return std::nullopt;
  }
  const model::TableHeaderSpec* header = item.header ? &*item.header : nullptr;
  const bool hidden = header != nullptr && header->visually_hidden.value_or(false);
  static const style::Style no_style{};
  const std::span<const std::string> names = header ? std::span(header->style_names) : std::span<const std::string>();
  const style::Style& own = header && header->style ? *header->style : no_style;
  ComputedStyle header_style = ctx.resolve_style(names, own);
  // The default background fills in just where the resolved header style has none.
  if (!header_style.background_color) header_style.background_color = std::string(header_background);
  const std::optional<VAlign> header_valign = authored_valign(ctx, names, own);

  std::vector<Cell> cells;
  cells.reserve(item.columns.size());
  for (std::size_t i = 0; i < item.columns.size(); ++i) {
    const model::Column& column = item.columns[i];
    const std::size_t mark = ctx.enter_item(*CellPath{CellPath::Kind::column, i}.segment());
    // Header cells start from the header's style and take from the column its text alignment and,
    // ahead of the header's and table's, its vertical alignment.
    ComputedStyle s = without_box(header_style, hidden);
    if (column.style->text_align) s.text_align = column.style->text_align;
    s.vertical_align = cell_valign(ctx, column.style_names, *column.style, header_valign, geom.valign);
    std::string label = label_text(ctx, column.label);
    ctx.leave_item(mark);
    cells.push_back(Cell{.path = {CellPath::Kind::column, i},
                         .style = std::move(s),
                         .id = column.id,
                         .content = TextCell{std::move(label)},
                         .width = i < geom.widths.size() ? geom.widths[i] : 0});
  }
  // The full header style goes to row_atom, which paints its background and borders once for the
  // row. `hidden` suppresses that painting and the grid lines.
  return row_atom(ctx, geom, geom.row.header_height, std::move(cells), header_style, hidden);
}

std::optional<Atom> header_group_atom(Ctx& ctx, const model::TableItem& item, const TableGeom& geom) {
  if (item.header_groups.empty()) return std::nullopt;
  const bool hidden = item.header && item.header->visually_hidden.value_or(false);
  const std::size_t n = item.columns.size();
  const auto widths_sum = [&](std::size_t from, std::size_t to) {
    double w = 0;
    for (std::size_t c = from; c < to && c < geom.widths.size(); ++c) w += geom.widths[c];
    return w;
  };
  const auto clamped = [&] { ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::header_group_span_clamped)); };

  std::vector<Cell> cells;
  // `s` is the first column not yet covered; each group takes the columns from `s` up to `end`.
  std::size_t s = 0;
  for (std::size_t g = 0; g < item.header_groups.size(); ++g) {
    const model::HeaderGroup& group = item.header_groups[g];
    // Groups beyond the last column are dropped together with a single diagnostic.
    if (s >= n) {
      clamped();
      break;
    }
    const std::uint64_t span = group.span == 0 ? 1 : group.span;
    // Comparing with the columns left, which are at least one here, avoids the overflow that `s +
    // span` could have with a huge span. With 5 columns, `s` at 3 and a span of 4, `end` is 5: the
    // cell covers two columns and the clamp is reported.
    const std::size_t end = span >= n - s ? n : s + static_cast<std::size_t>(span);
    if (end - s != span) clamped();
    const std::size_t mark = ctx.enter_item(*CellPath{CellPath::Kind::header_group, g}.segment());
    ComputedStyle cs = ctx.resolve_style(group.style_names, *group.style);
    // Visible group cells keep their own background and borders, unlike the label cells of the
    // header row.
    if (hidden) cs = without_box(std::move(cs), true);
    // Groups have no row level of their own, so the table's alignment is the one fallback before
    // middle.
    cs.vertical_align = cell_valign(ctx, group.style_names, *group.style, geom.valign, std::nullopt);
    std::string label = label_text(ctx, group.label);
    ctx.leave_item(mark);
    cells.push_back(Cell{.path = {CellPath::Kind::header_group, g},
                         .style = std::move(cs),
                         .content = TextCell{std::move(label)},
                         .width = widths_sum(s, end)});
    s = end;
  }
  // Uncovered columns become one cell, so the row's background and grid span the full table:
  // groups of 2 and 1 over 5 columns leave a filler for the last two. It has no path segment, so
  // row_atom makes no box entry for it.
  if (s < n) {
    cells.push_back(Cell{.path = {CellPath::Kind::filler, 0},
                         .style = ctx.resolve_style({}, style::Style{}),
                         .content = TextCell{},
                         .width = widths_sum(s, n)});
  }
  ComputedStyle row_style = ctx.resolve_style({}, style::Style{});
  // The group row takes the default header background even when the header's style sets another
  // one.
  row_style.background_color = std::string(header_background);
  // A fixed header height applies to this row and to the label row separately, so both together
  // take twice that height.
  return row_atom(ctx, geom, geom.row.header_height, std::move(cells), row_style, hidden);
}

}  // namespace table
}  // namespace vornask::layout
