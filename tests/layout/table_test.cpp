#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "layout/engine/entry.hpp"
#include "layout/engine/place.hpp"
#include "layout/table/place.hpp"
#include "layout/table/table.hpp"
#include "support.hpp"

namespace vornask::layout {
namespace {

using layout_tree::ImageShape;
using layout_tree::RectShape;
using layout_tree::TextBlock;
using testing::Fixture;
using testing::texts;

// The flow's stacker as tables use it: an atom goes on a new page when it
// does not fit on a page that holds something; the cap stops everything.
struct TestFlow {
  // There is one page from the start, because place writes to pages.back() without checking for an
  // empty list.
  std::vector<PageBuild> pages = std::vector<PageBuild>(1);
  double top = 0, bottom = 600;
  double cursor = 0;
  // fresh means nothing has been placed on the current page yet. It is kept apart from the cursor
  // so that a test can start at cursor 0 on a page that counts as used.
  bool fresh = true, truncated = false;
  std::size_t max_pages = 500;

  // Takes an atom whose coordinates start at its own top and puts it at the cursor. Once truncated
  // is set, every later atom is dropped in silence, so the overflow is reported once.
  void place(Atom atom, Diagnostics& out) {
    if (truncated) return;
    // An atom that does not fit is still placed when the page is fresh, since a new page would
    // give it no more room. When the break is refused the atom is dropped.
    if (!fresh && cursor + atom.height > bottom && !break_page(out)) return;
    // Items and boxes are shifted by the same cursor, and both before it advances; otherwise the
    // entries would no longer match what is drawn.
    for (LayoutItem& it : translate(atom.items, cursor)) pages.back().items.push_back(std::move(it));
    for (const PlacedBox& b : atom.boxes) pages.back().boxes.push_back(b.shifted(cursor));
    cursor += atom.height;
    fresh = false;
  }
  // Returns false at the page cap and leaves the current page and cursor alone, so the caller must
  // not go on to place its atom.
  bool break_page(Diagnostics& out) {
    if (pages.size() >= max_pages) {
      if (!truncated) out.push(diagnostics::Diagnostic::new_(diagnostics::DiagnosticCode::page_overflow).arg("max", 2));
      truncated = true;
      return false;
    }
    pages.emplace_back();
    cursor = top;
    fresh = true;
    return true;
  }
};

// A template whose body holds the given items (YAML flow mappings, one a
// line) and the named styles.
std::string body(std::initializer_list<std::string_view> items, std::string_view styles = "") {
  // Every item becomes one list entry on its own line, so an item must hold no line break.
  std::string yaml = "sections:\n  body:\n    type: flow\n    items:\n";
  for (const auto item : items) yaml += "      - " + std::string(item) + "\n";
  if (!styles.empty()) yaml += "styles:\n" + std::string(styles);
  return yaml;
}

// For n = 2 the rows are {"a": "r0", "b": "x"} and {"a": "r1", "b": "x"}; for 0 the array is
// present but empty. The text must end in "]}", because a later test cuts off those two characters
// to add a row.
std::string rows_json(std::size_t n) {
  std::string out = R"({"rows": [)";
  for (std::size_t i = 0; i < n; ++i) out += std::string(i ? ", " : "") + R"({"a": "r)" + std::to_string(i) + R"(", "b": "x"})";
  return out + "]}";
}

// Neither column declares a width, so in the usual 400 pt region each gets 200. Both have labels,
// so the table has a header row.
constexpr std::string_view two_columns = "columns: [{label: A, data: {key: a}}, {label: B, data: {key: b}}]";

// Owns the fixture and the place the context has reached in it. The item reference returned by
// item() lives only as long as this object.
struct Table {
  explicit Table(std::string table_keys, std::string params = rows_json(3), std::string styles = "",
                 image::AssetStore assets = {})
      : f({.template_yaml = body({"{type: table, data: {key: rows}, " + table_keys + "}"}, styles),
           .params_json = std::move(params),
           .fonts = testing::test_fonts(),
           .assets = std::move(assets)}) {
    // The section is entered before the item so that paths read sections.body.items[0]. Only the
    // item's mark is kept, and leave() gives it back. Diagnostics raised deeper, at a column or a
    // row condition, have their path without it, but a test that compares texts raised on the
    // table itself must call leave() first.
    f.ctx.enter_item("sections.body");
    mark = f.ctx.enter_item("items[0]");
  }
  // Stamps the table's path on what it raised.
  void leave() { f.ctx.leave_item(mark); }
  const model::TableItem& item() const {
    return f.template_.sections.body.items().back().get<model::TableItem>();
  }
  // Gives no atom when the table is not to be drawn, so callers check the result before reading
  // it. The region starts at x 25, which is why expected x positions start there.
  std::optional<Atom> bounded(double width = 400) {
    return f.ctx.guarded_table_atom(item(), Region{.x = 25, .width = width});
  }
  // Starts on an empty page whose 600 pt match the height of the region passed along. Tests that
  // need a half-filled page or a page cap set up their own TestFlow.
  TestFlow flowed(double width = 400) {
    TestFlow flow;
    table::place_in_flow(f.ctx, item(), Region{.height = 600, .x = 25, .width = width}, flow);
    return flow;
  }
  Fixture f;
  std::size_t mark = 0;
};

// The paths and heights of the entries, in order.
std::vector<std::string> entries(std::span<const PlacedBox> boxes) {
  std::vector<std::string> out;
  for (const PlacedBox& b : boxes) out.push_back(b.path + " " + std::to_string(static_cast<int>(b.border.h)));
  return out;
}

// Returns one string per laid-out line, not per cell: wrapped text gives several and a cell
// without text gives none. It does not look inside clip shapes.
std::vector<std::string> texts_drawn(std::span<const LayoutItem> items) {
  std::vector<std::string> out;
  for (const LayoutItem& it : items) {
    if (const auto* t = std::get_if<TextBlock>(&it.v)) {
      for (const auto& line : t->lines) out.push_back(line.text);
    }
  }
  return out;
}

// The region is 400 wide. Auto columns split what the declared ones leave: 100 leaves 300, so two
// autos get 150 each. When the declared widths exceed the region, an auto column gets 0 and not a
// negative width. A percentage is taken of the region, so 25% is 100.
TEST(TableColumns, DeclaredWidthsAndAutoColumnsShareTheRest) {
  const struct {
    std::string columns;
    std::vector<double> widths;
    std::vector<std::string> diagnostics;
  } cases[] = {
      {"[{width: 100}, {}, {}]", {100, 150, 150}, {}},
      {"[{width: 300}, {width: 200}, {}]", {300, 200, 0}, {}},
      {"[{width: 25%}, {width: 50}]", {100, 50}, {}},
      {"[{}, {}]", {200, 200}, {}},
      {"[{width: 100}, {width: -5}, {}]",
       {100, 0, 300},
       {"invalid_column_width: column width resolved to -5pt; using 0 (at sections.body.items[0].columns[1])"}},
  };
  for (const auto& c : cases) {
    Table t("columns: " + c.columns);
    const Region region{.x = 25, .width = 400};
    // Widths are found in two steps: the first resolves the declared ones and raises the
    // diagnostics, the second fills in the auto columns. Leaving the item comes after the first,
    // the step that can warn.
    const auto declared = table::column_widths(t.f.ctx, t.item().columns, region);
    t.leave();
    EXPECT_EQ(table::final_widths(declared, region.width), c.widths) << c.columns;
    EXPECT_EQ(texts(t.f.ctx.diagnostics), c.diagnostics) << c.columns;
  }
}

TEST(TableColumns, TooWideInTheFlowWarnsAndLaysOutAsComputed) {
  // The columns total 300 + 200 + 0 = 500 against a flow of 400. They are not shrunk to fit. With
  // the default three rows and the header that makes four rows of 24.
  Table t("columns: [{width: 300, data: {key: a}}, {width: 200}, {label: C}]");
  const TestFlow flow = t.flowed();
  ASSERT_EQ(t.f.ctx.diagnostics.items.size(), 1u);
  const auto& d = t.f.ctx.diagnostics.items[0];
  EXPECT_EQ(d.code, diagnostics::DiagnosticCode::table_too_wide);
  EXPECT_EQ(d.message, "table columns total 500pt but the flow is 400pt wide");
  // The table's entry spans all 500 points.
  EXPECT_EQ(flow.pages[0].boxes.back().border, (BoxRect{25, 0, 500, 24 * 4}));
  // 0.01 over is within tolerance.
  Table edge("columns: [{width: 400.01, label: A}]");
  edge.flowed();
  EXPECT_TRUE(edge.f.ctx.diagnostics.items.empty());
}

// Reserving space keeps the header when the data is missing, but not when the value has the wrong
// type. The missing data is reported either way, while an empty array is a normal state and raises
// nothing.
TEST(TableRows, MissingNotAnArrayAndEmptyBehaviour) {
  const struct {
    std::string keys, params;
    bool drawn;
    std::vector<std::string> entries, diagnostics;
  } cases[] = {
      {"", "{}", false, {}, {"missing_data: params do not contain table data `rows` (at sections.body.items[0])"}},
      {"emptyBehavior: reserve",
       "{}",
       true,
       {"sections.body.items[0].columns[0] 24", "sections.body.items[0].columns[1] 24", "sections.body.items[0] 24"},
       {"missing_data: params do not contain table data `rows` (at sections.body.items[0])"}},
      {"emptyBehavior: reserve",
       R"({"rows": "x"})",
       false,
       {},
       {"not_an_array: `rows` is not an array (at sections.body.items[0])"}},
      {"", R"({"rows": []})", false, {}, {}},
  };
  for (const auto& c : cases) {
    Table t(std::string(two_columns) + (c.keys.empty() ? "" : ", " + c.keys), c.params);
    const auto atom = t.bounded();
    t.leave();
    // This must stop the case on a mismatch, since the entries are compared only when an atom
    // exists.
    ASSERT_EQ(atom.has_value(), c.drawn) << c.keys << c.params;
    if (atom) {
      EXPECT_EQ(entries(atom->boxes), c.entries);
    }
    EXPECT_EQ(texts(t.f.ctx.diagnostics), c.diagnostics) << c.keys << c.params;
  }
}

// Three 14 pt lines and 4 + 4 of padding make 42 + 8 = 50. One line makes 22, which the minimum
// lifts to 24. A fixed height of 12 leaves 12 - 8 = 4 for text, so both cells report an overflow,
// even the one with a single line. Negative heights and paddings are reported and then replaced,
// and the row falls back to 24.
TEST(TableRows, HeightsFromWrappedTextMinimumFixedHeightAndPadding) {
  const std::string three = R"({"rows": [{"a": "a\nb\nc", "b": "x"}]})";
  const struct {
    std::string keys, params;
    double height;
    std::vector<std::string> diagnostics;
  } cases[] = {
      {"", three, 50, {}},
      {"", rows_json(1), 24, {}},
      // Fixed: neither the minimum nor the text applies; the text overflows.
      {"row: {height: 12, minHeight: 24}",
       three,
       12,
       {"text_overflow: text overflows the box height (42pt content vs 4pt available) (at "
        "sections.body.items[0].columns[0])",
        "text_overflow: text overflows the box height (14pt content vs 4pt available) (at "
        "sections.body.items[0].columns[1])"}},
      {"row: {minHeight: 60}", rows_json(1), 60, {}},
      {"row: {height: -5}",
       rows_json(1),
       24,
       {"invalid_row_height: row height resolved to -5pt; ignoring it (at sections.body.items[0])"}},
      {"cellPadding: -2",
       rows_json(1),
       24,
       {"invalid_cell_padding: cellPadding -2 is negative; using 0 (at sections.body.items[0])"}},
  };
  for (const auto& c : cases) {
    // No column has a label, so there is no header row and the atom's height is that of the single
    // body row.
    Table t("columns: [{width: 40, data: {key: a}}, {data: {key: b}}]" + (c.keys.empty() ? "" : ", " + c.keys),
            c.params, "");
    const auto atom = t.bounded();
    t.leave();
    ASSERT_TRUE(atom) << c.keys;
    EXPECT_DOUBLE_EQ(atom->height, c.height) << c.keys;
    EXPECT_EQ(texts(t.f.ctx.diagnostics), c.diagnostics) << c.keys;
  }
}

TEST(TableRows, BoundedTableStacksRowsInItsBox) {
  Table t("id: t, box: {padding: 10, margin: {top: 5}}, columns: [{label: A, data: {key: a}}, {data: {key: b}}]",
          rows_json(2));
  // The box takes 10 on each side of the 300, which leaves 280, or 140 for each column. Only
  // column A has a label, yet that is enough for a header row with an entry for both columns.
  const auto atom = t.bounded(300);
  ASSERT_TRUE(atom);
  // Header, two rows; the cells inside the padding; the table's entry last.
  EXPECT_DOUBLE_EQ(atom->height, 5 + 10 + 3 * 24 + 10);
  // The table's own entry is 10 + 72 + 10 = 92 tall: it takes in the padding but not the top
  // margin, which counts only in the atom's height.
  EXPECT_EQ(entries(atom->boxes),
            (std::vector<std::string>{"sections.body.items[0].columns[0] 24", "sections.body.items[0].columns[1] 24",
                                      "sections.body.items[0].columns[0] 24", "sections.body.items[0].columns[1] 24",
                                      "sections.body.items[0].columns[0] 24", "sections.body.items[0].columns[1] 24",
                                      "sections.body.items[0] 92"}));
  // The first cell starts at x 25 + 10 and y 5 + 10. Its content box is a further 4 in on every
  // side, so 140 x 24 becomes 132 x 16.
  EXPECT_EQ(atom->boxes[0].border, (BoxRect{35, 15, 140, 24}));
  EXPECT_EQ(atom->boxes[0].content, (BoxRect{39, 19, 132, 16}));
  EXPECT_EQ(atom->boxes.back().id, "t");
  EXPECT_EQ(texts_drawn(atom->items), (std::vector<std::string>{"A", "r0", "x", "r1", "x"}));
  // The header row paints its default background under its cells.
  const auto* bg = std::get_if<RectShape>(&atom->items[0].v);
  // The background has to be the first item, or it would be painted over the header's text. It
  // spans both columns, 280, and not the padded box.
  ASSERT_NE(bg, nullptr);
  EXPECT_TRUE(bg->fill.has_value());
  EXPECT_EQ(bg->w, 280);
}

// A 600 pt page holds 25 rows of 24, one of them the header. With 65 rows that gives 24, 24 and
// 17. Without a repeated header a later page has room for 25, but here only 16 rows are left for
// it.
TEST(TablePagination, HeaderRepeatsOnEachContinuationPage) {
  const struct {
    std::size_t rows;
    std::string keys;
    std::vector<std::size_t> rows_per_page;
    bool header_on_later_pages;
  } cases[] = {
      // 600 pt of flow: the header and 24 rows, then the header and the rest.
      {40, "", {24, 16}, true},
      {40, "repeatHeader: false", {24, 16}, false},
      {65, "", {24, 24, 17}, true},
  };
  for (const auto& c : cases) {
    Table t("id: t, " + std::string(two_columns) + (c.keys.empty() ? "" : ", " + c.keys), rows_json(c.rows));
    const TestFlow flow = t.flowed();
    ASSERT_EQ(flow.pages.size(), c.rows_per_page.size()) << c.rows << c.keys;
    // Carries the row number across pages, so the first text on a page without a header shows that
    // no row was lost or repeated at the break.
    std::size_t next_row = 0;
    for (std::size_t p = 0; p < flow.pages.size(); ++p) {
      const auto drawn = texts_drawn(flow.pages[p].items);
      const bool header = p == 0 || c.header_on_later_pages;
      ASSERT_FALSE(drawn.empty());
      EXPECT_EQ(drawn[0], header ? "A" : "r" + std::to_string(next_row)) << p;
      // Each body row draws two texts, its number and an x, and a header draws its two labels.
      EXPECT_EQ(drawn.size(), (header ? 2 : 0) + 2 * c.rows_per_page[p]) << p;
      next_row += c.rows_per_page[p];
      // One entry for the table's part on this page, after its cells.
      const PlacedBox& whole = flow.pages[p].boxes.back();
      EXPECT_EQ(whole.path, "sections.body.items[0]");
      EXPECT_EQ(whole.border.h, 24.0 * static_cast<double>((header ? 1 : 0) + c.rows_per_page[p])) << p;
    }
    EXPECT_EQ(next_row, c.rows);
    EXPECT_TRUE(t.f.ctx.diagnostics.items.empty());
  }
}

// With the cursor at 400 there are 200 pt left, which hold eight rows of 24: the header and seven
// body rows, or 16 texts. Without page breaks the other rows are not drawn and an error is raised.
TEST(TablePagination, AutoPageBreakOffOverflowsAndKeepTogetherMoves) {
  {
    Table t(std::string(two_columns) + ", autoPageBreak: false", rows_json(10));
    TestFlow flow;
    flow.cursor = 400;
    flow.fresh = false;
    table::place_in_flow(t.f.ctx, t.item(), Region{.height = 600, .x = 25, .width = 400}, flow);
    t.leave();
    EXPECT_EQ(texts(t.f.ctx.diagnostics), (std::vector<std::string>{"row_overflow: table `rows` overflows and "
                                                                     "autoPageBreak is disabled (at "
                                                                     "sections.body.items[0])"}));
    EXPECT_TRUE(t.f.ctx.diagnostics.has_errors());
    // The header and seven rows fit below 400.
    EXPECT_EQ(flow.pages.size(), 1u);
    EXPECT_EQ(texts_drawn(flow.pages[0].items).size(), 16u);
  }
  // The whole table is 11 x 24 = 264 tall, too much for the 200 left but not for an empty page.
  // Kept together it moves as a whole and leaves the first page empty; otherwise it splits after
  // row seven. The second page opens with the header in both cases.
  for (const bool keep : {false, true}) {
    Table t(std::string(two_columns) + (keep ? ", keepTogether: true" : ", keepTogether: false"), rows_json(10));
    TestFlow flow;
    flow.cursor = 400;
    flow.fresh = false;
    table::place_in_flow(t.f.ctx, t.item(), Region{.height = 600, .x = 25, .width = 400}, flow);
    ASSERT_EQ(flow.pages.size(), 2u);
    const auto first = texts_drawn(flow.pages[0].items), second = texts_drawn(flow.pages[1].items);
    EXPECT_EQ(first.size(), keep ? 0u : 2u + 2 * 7) << keep;
    EXPECT_EQ(second.front(), "A") << keep;
  }
}

// All three rows have a string in a and in b, yet each faulty condition is reported once for the
// table and not once for each row. A key that is absent, as flag is in two of the rows, counts as
// not met and raises nothing.
TEST(TableCells, ConditionalStylesWarnOncePerCondition) {
  Table t(std::string(two_columns) +
              ", row: {conditionalStyles: [{when: {key: a}, style: {backgroundColor: '#ff0000'}},"
              " {when: {key: flag}, style: {backgroundColor: '#00ff00'}},"
              " {when: {key: b, equals: 1}, style: {color: '#0000ff'}}]}",
          R"({"rows": [{"a": "s", "b": "x"}, {"a": "t", "b": "y", "flag": true}, {"a": "u", "b": "z"}]})");
  const auto atom = t.bounded();
  ASSERT_TRUE(atom);
  EXPECT_EQ(texts(t.f.ctx.diagnostics),
            (std::vector<std::string>{
                "row_condition_value_not_bool: `a` is not a boolean; row style not applied (at "
                "sections.body.items[0].row.conditionalStyles[0])",
                "row_condition_type_mismatch: `b` value type differs from `equals`; row style not applied (at "
                "sections.body.items[0].row.conditionalStyles[2])"}));
  // Only the flagged row paints green.
  std::size_t green = 0;
  for (const LayoutItem& it : atom->items) {
    if (const auto* r = std::get_if<RectShape>(&it.v); r && r->fill == Color{0, 1, 0}) ++green;
  }
  EXPECT_EQ(green, 1u);
}

// An empty cell gives its width to the nearest filled cell on its left. Leading empty cells have
// none there, so they stay as they are and are not merged with one another either.
TEST(TableCells, MergeEmptyCellsWidensTheCellBefore) {
  const auto cells_of = [](std::initializer_list<const char*> texts_in) {
    std::vector<table::Cell> cells;
    std::size_t i = 0;
    for (const char* s : texts_in) {
      // Every input cell is 10 wide, so a merged width tells how many columns went into it: A and
      // two empties give 30.
      cells.push_back(table::Cell{.path = {table::CellPath::Kind::column, i++}, .content = table::TextCell{s},
                                  .width = 10});
    }
    return cells;
  };
  const struct {
    std::vector<table::Cell> in;
    std::vector<std::pair<std::string, double>> out;
  } cases[] = {
      {cells_of({"A", "", "", "B", ""}), {{"A", 30}, {"B", 20}}},
      {cells_of({"", "A"}), {{"", 10}, {"A", 10}}},
      {cells_of({"", "", "A"}), {{"", 10}, {"", 10}, {"A", 10}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::string, double>> got;
    for (const auto& cell : table::merge_empty(c.in)) got.emplace_back(std::get<table::TextCell>(cell.content).text, cell.width);
    EXPECT_EQ(got, c.out);
  }
  // In a row: two cells, one grid line between them.
  Table t("mergeEmptyCells: true, columns: [{data: {key: a}}, {data: {key: b}}, {data: {key: c}}, {data: {key: d}},"
          " {data: {key: e}}]",
          R"({"rows": [{"a": "A", "b": "", "d": "B"}]})");
  // Five columns share 500, so each is 100 wide. The keys c and e are absent from the row and
  // merge just like the empty string in b. A covers columns 0 to 2 and B covers 3 and 4, each
  // keeping the path of its own first column.
  const auto atom = t.bounded(500);
  ASSERT_TRUE(atom);
  EXPECT_EQ(entries(atom->boxes), (std::vector<std::string>{"sections.body.items[0].columns[0] 24",
                                                            "sections.body.items[0].columns[3] 24",
                                                            "sections.body.items[0] 24"}));
  EXPECT_EQ(atom->boxes[0].border.w, 300);
  EXPECT_EQ(atom->boxes[1].border.w, 200);
}

// Three columns share 300. Spans 2 and 2 ask for four, so the second group is cut to one column.
// After a span of 3 nothing is left and the next group is dropped, with the same warning. A span
// of 0 counts as one column. Columns that no group covers raise no warning.
TEST(TableHeader, GroupsClampAndFill) {
  constexpr std::string_view clamped =
      "header_group_span_clamped: headerGroups span more columns than the table has; extra groups dropped (at "
      "sections.body.items[0])";
  const struct {
    std::string groups;
    std::vector<std::string> entries;
    std::vector<double> widths;
    std::size_t warnings;
  } cases[] = {
      {"[{span: 2, label: G}, {span: 2}]", {"headerGroups[0]", "headerGroups[1]"}, {200, 100}, 1},
      {"[{span: 3}, {span: 1}]", {"headerGroups[0]"}, {300}, 1},
      {"[{span: 1}, {span: 1}]", {"headerGroups[0]", "headerGroups[1]"}, {100, 100}, 0},
      {"[{span: 0}]", {"headerGroups[0]"}, {100}, 0},
  };
  for (const auto& c : cases) {
    Table t("headerGroups: " + c.groups + ", columns: [{label: A}, {label: B}, {label: C}]");
    const auto atom = t.bounded(300);
    t.leave();
    ASSERT_TRUE(atom);
    std::vector<std::string> groups;
    std::vector<double> widths;
    for (const PlacedBox& b : atom->boxes) {
      // The boxes also include the label cells and the table itself, which are skipped. Cutting
      // the path after its last dot leaves names such as headerGroups[0].
      if (b.path.find("headerGroups") == std::string::npos) continue;
      groups.push_back(b.path.substr(b.path.rfind('.') + 1));
      widths.push_back(b.border.w);
    }
    EXPECT_EQ(groups, c.entries) << c.groups;
    EXPECT_EQ(widths, c.widths) << c.groups;
    EXPECT_EQ(texts(t.f.ctx.diagnostics), std::vector<std::string>(c.warnings, std::string(clamped))) << c.groups;
    // A filler has no entry but its own grid cell: one line per boundary drawn.
  }
}

// A hidden header still takes its 24 pt and keeps its cell entries, marked as hidden. Its
// background is left out, while its text stays among the items at opacity 0. The data is empty, so
// the three boxes are two header cells and the table.
TEST(TableHeader, HiddenHeaderKeepsEntriesAndPaintsNothing) {
  Table hidden("header: {visuallyHidden: true}, emptyBehavior: reserve, " + std::string(two_columns), rows_json(0));
  const auto atom = hidden.bounded();
  ASSERT_TRUE(atom);
  ASSERT_EQ(atom->boxes.size(), 3u);
  EXPECT_TRUE(atom->boxes[0].hidden);
  EXPECT_DOUBLE_EQ(atom->height, 24);
  for (const LayoutItem& it : atom->items) {
    EXPECT_FALSE(std::holds_alternative<RectShape>(it.v));
    if (const auto* text = std::get_if<TextBlock>(&it.v)) {
      EXPECT_EQ(text->style->opacity, 0);
    }
  }
  // A white background that the template asks for is a real fill and must be painted, even though
  // it may not show on the page.
  Table white(std::string(two_columns) + ", emptyBehavior: reserve, header: {style: {backgroundColor: '#ffffff'}}",
              rows_json(0));
  const auto painted = white.bounded();
  ASSERT_TRUE(painted);
  const auto* bg = std::get_if<RectShape>(&painted->items[0].v);
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->fill, (Color{1, 1, 1}));
}

TEST(TableCells, ImageCellsFitTheirBoxOrWarn) {
  // A 200 x 100 pixel image in a 100 x 100 inner box: contained 100 x 50
  // and centred; at its natural size clipped to the inner box.
  image::AssetStore::Builder b;
  // Only the photo of row 0 is registered, so row 1 raises a missing asset in both columns. The
  // asset has no bytes, just the pixel size from which the placement is worked out.
  b.add("dyn:rows[0].photo",
        std::make_shared<const image::Asset>(image::Asset{image::RasterAsset{.bytes = nullptr, .width = 200, .height = 100}}));
  Table t("row: {height: 108}, columns: [{type: image, width: 108, data: {key: photo}},"
          " {type: image, width: 108, fit: none, data: {key: photo}}]",
          R"({"rows": [{"photo": "p"}, {"photo": "q"}]})", "", std::move(b).build());
  // Cells of 108 less 4 + 4 of padding leave 100 x 100. Fitted, the image halves to 100 x 50 and
  // is centred at y 4 + 25 = 29. At natural size it is centred on x 137 + 50 = 187, so its left
  // edge is at 187 - 100 = 87, outside the clip.
  const auto atom = t.bounded();
  ASSERT_TRUE(atom);
  EXPECT_EQ(texts(t.f.ctx.diagnostics),
            (std::vector<std::string>{
                "missing_asset: image asset `dyn:rows[1].photo` was not loaded; item skipped (at "
                "sections.body.items[0].columns[0])",
                "missing_asset: image asset `dyn:rows[1].photo` was not loaded; item skipped (at "
                "sections.body.items[0].columns[1])"}));
  std::vector<ImageShape> plain, clipped;
  for (const LayoutItem& it : atom->items) {
    if (const auto* img = std::get_if<ImageShape>(&it.v)) plain.push_back(*img);
    if (const auto* clip = std::get_if<layout_tree::ClipShape>(&it.v)) {
      EXPECT_EQ((BoxRect{clip->x, clip->y, clip->w, clip->h}), (BoxRect{137, 4, 100, 100}));
      // std::get throws on another kind of shape, so the test also fails if the clip holds
      // anything but images.
      for (const LayoutItem& in : clip->items) clipped.push_back(std::get<ImageShape>(in.v));
    }
  }
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ((BoxRect{plain[0].x, plain[0].y, plain[0].w, plain[0].h}), (BoxRect{29, 29, 100, 50}));
  ASSERT_EQ(clipped.size(), 1u);
  EXPECT_EQ((BoxRect{clipped[0].x, clipped[0].y, clipped[0].w, clipped[0].h}), (BoxRect{87, 4, 200, 100}));
}

// Whole numbers print without decimals, and ten digits hide the rounding noise of sums, so
// positions can be compared as text.
std::string shortest(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// The corners of a QR path's dark modules and the height of one module.
struct Modules {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, module = 0;
};
// Measures the first path among the items and gives nothing when there is none, which is how the
// caller learns that no code was drawn.
std::optional<Modules> qr_modules_of(std::span<const LayoutItem> items) {
  for (const LayoutItem& it : items) {
    const auto* path = std::get_if<layout_tree::PathShape>(&it.v);
    if (path == nullptr) continue;
    // The bounds start inside out, so the first rectangle replaces all four of them.
    Modules m{1e9, 1e9, -1e9, -1e9, 0};
    // Each rectangle takes five commands, of which the first is its top left corner and the third
    // the opposite one. Testing i + 4 skips an incomplete group at the end and cannot wrap around
    // on an empty path. The module size is the height of the last rectangle read.
    for (std::size_t i = 0; i + 4 < path->cmds.size(); i += 5) {
      const auto& a = std::get<image::MoveTo>(path->cmds[i]);
      const auto& c = std::get<image::LineTo>(path->cmds[i + 2]);
      m = {std::min(m.x0, a.x), std::min(m.y0, a.y), std::max(m.x1, c.x), std::max(m.y1, c.y), c.y - a.y};
    }
    return m;
  }
  return std::nullopt;
}

// HELLO needs 21 modules a side and a quiet zone of four on each edge, 29 in all. A 32 pt square
// gives modules of about 1.1 pt and no warning; a 16 pt square gives 16 / 29 = 0.5517, which is
// reported but still drawn. Empty and overlong content is reported and not drawn.
TEST(TableCells, QrCellsDrawTheLargestCentredSquareOfTheInnerBox) {
  constexpr std::string_view at = " (at sections.body.items[0].columns[1])";
  const std::string too_long(1025, 'q');
  const struct {
    std::string row, text;
    double height;
    std::optional<double> side;  // of the square the symbol and its quiet zone fill
    std::vector<std::string> diagnostics;
  } cases[] = {
      // 92 x 32 inside the padding: a 32 pt square, centred across.
      {"row: {height: 40}, ", "HELLO", 40, 32, {}},
      // QR cells never size a row: the minimum 24 leaves a 16 pt square.
      {"", "HELLO", 24, 16,
       {"qr_module_too_small: qr modules are 0.5517pt (< 1pt); the printed code may not scan" +
        std::string(at)}},
      {"row: {height: 40}, ", "", 40, std::nullopt, {"empty_qr_code_item: qr_code has no content to encode" + std::string(at)}},
      {"row: {height: 40}, ", too_long, 40, std::nullopt,
       {"qr_content_too_long: qr_code content is 1025 bytes (over the 1024 cap); item skipped" + std::string(at)}},
      // No inner box left: nothing drawn, nothing said.
      {"row: {height: 8}, ", "HELLO", 8, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    // The first column has no data and is there to shift the code sideways, so a position that
    // ignored the cell's x would fail.
    Table t(c.row + "columns: [{width: 100}, {width: 100, type: qr_code, data: {key: q}}]",
            R"({"rows": [{"q": ")" + c.text + R"("}]})");
    const auto atom = t.bounded();
    t.leave();
    ASSERT_TRUE(atom);
    EXPECT_DOUBLE_EQ(atom->height, c.height) << c.row;
    EXPECT_EQ(texts(t.f.ctx.diagnostics), c.diagnostics) << c.row << c.text.size();
    const auto m = qr_modules_of(atom->items);
    // Whether a code was drawn must match the case before its position is read. Cases without a
    // side end here.
    ASSERT_EQ(m.has_value(), c.side.has_value()) << c.row << c.text.size();
    if (!m) continue;
    // The square sits in the second cell's inner box (x 129, y 4), centred,
    // the quiet zone four modules wide on every side.
    const double left = 129 + (92 - *c.side) / 2, top = 4 + (c.height - 8 - *c.side) / 2, quiet = 4 * m->module;
    EXPECT_NEAR(m->x0, left + quiet, 1e-9) << c.row;
    EXPECT_NEAR(m->y0, top + quiet, 1e-9) << c.row;
    EXPECT_NEAR(m->x1, left + *c.side - quiet, 1e-9) << c.row;
    EXPECT_NEAR(m->y1, top + *c.side - quiet, 1e-9) << c.row;
  }
}

// The row height is not known until the cell's items have been laid out once. Two lines and the
// padding give 14 + 14 + 2 + 2 = 32, more than the 22 that the text column needs. The items start
// 2 in from the cell's edge, so the usual 4 pt cell padding does not apply to an item cell.
TEST(TableCells, ItemCellsAreMeasuredByATrialThenLaidIntoTheirCell) {
  const std::string columns =
      "columns: [{width: 100, data: {key: a}}, {id: c, cell: {id: k, box: {padding: 2},"
      " items: [{type: text, text: '{a}'}, {type: text, text: '{b}'}]}}]";
  const struct {
    std::string keys, params;
    std::vector<std::string> boxes;
    std::vector<std::string> diagnostics;
  } cases[] = {
      // Two 14 pt lines and the padding: the cell makes the row 32 tall.
      {"",
       R"({"rows": [{"a": "r0", "b": "x"}]})",
       {"columns[0] 25 0 100 32", "columns[1].cell 125 0 300 32", "columns[1].cell.items[0] 127 2 296 14",
        "columns[1].cell.items[1] 127 16 296 14", "columns[1] 125 0 300 32", " 25 0 400 32"},
       {}},
      // The trial's warning is not raised twice; a short cell fills the
      // row's minimum height.
      {"",
       R"({"rows": [{"a": "r0"}]})",
       {"columns[0] 25 0 100 24", "columns[1].cell 125 0 300 24", "columns[1].cell.items[0] 127 2 296 14",
        "columns[1].cell.items[1] 127 16 296 0", "columns[1] 125 0 300 24", " 25 0 400 24"},
       {"missing_data: params do not contain rows element `b` (at sections.body.items[0].columns[1].cell.items[1])"}},
      // A fixed row height is the cell's slot.
      {"row: {height: 40}, ",
       R"({"rows": [{"a": "r0", "b": "x"}]})",
       {"columns[0] 25 0 100 40", "columns[1].cell 125 0 300 40", "columns[1].cell.items[0] 127 2 296 14",
        "columns[1].cell.items[1] 127 16 296 14", "columns[1] 125 0 300 40", " 25 0 400 40"},
       {}},
  };
  for (const auto& c : cases) {
    Table t(c.keys + columns, c.params);
    const auto atom = t.bounded();
    t.leave();
    ASSERT_TRUE(atom);
    std::vector<std::string> got;
    for (const PlacedBox& b : atom->boxes) {
      const auto& r = b.border;
      // Strips the common prefix to keep the expectations short. The table's own path is one
      // character shorter than the prefix, and substr throws when it starts past the end, hence
      // the min. That entry becomes an empty name, so its text begins with a space.
      got.push_back(b.path.substr(std::min(b.path.size(), std::string_view("sections.body.items[0].").size())) + " " +
                    shortest(r.x) + " " + shortest(r.y) + " " + shortest(r.w) + " " + shortest(r.h));
    }
    EXPECT_EQ(got, c.boxes) << c.keys << c.params;
    EXPECT_EQ(texts(t.f.ctx.diagnostics), c.diagnostics) << c.keys << c.params;
  }
}

// The table is laid out through the whole layout entry, pages included. The nested table is met
// again in each of the 40 rows, but the final diagnostics list it once.
TEST(TableCells, ItemCellsReadTheirRowAndRefuseNestedTables) {
  Fixture f({.template_yaml = body({"{type: table, data: {key: rows}, columns: [{label: Who, cell: {items: ["
                                    "{type: text, text: '{a} / {b}'},"
                                    " {type: table, data: {key: rows}, columns: [{data: {key: a}}]}]}}]}"}),
             .params_json = rows_json(40),
             .fonts = testing::test_fonts()});
  const auto laid = testing::lay_out(f);
  // Each cell shows its own row; the header repeats on the second page.
  ASSERT_EQ(laid.document.pages.size(), 2u);
  const auto first = texts_drawn(laid.document.pages[0].items), second = texts_drawn(laid.document.pages[1].items);
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first[1], "r0 / x");
  EXPECT_EQ(second[0], "Who");
  EXPECT_EQ(second.back(), "r39 / x");
  // One line for each of the 40 rows and one header on each of the two pages make 42, so the
  // refused table drew nothing.
  EXPECT_EQ(first.size() + second.size(), 42u);
  // The nested table is refused (the same warning at one path is reported
  // once).
  EXPECT_EQ(texts(laid.diagnostics),
            std::vector<std::string>(1, "table_in_cell: tables inside a repeat or table cell are not supported yet; "
                                         "item skipped (at sections.body.items[0].columns[0].cell.items[1])"));
}

// The text blocks among the items, in paint order.
std::vector<TextBlock> text_blocks(std::span<const LayoutItem> items) {
  // The blocks are copied, so callers may keep them or move them out after the items are gone.
  std::vector<TextBlock> out;
  for (const LayoutItem& it : items) {
    if (const auto* t = std::get_if<TextBlock>(&it.v)) out.push_back(*t);
  }
  return out;
}

TEST(TableCells, CellsSetAlikeShareOneStyleRecordAcrossRowsAndPages) {
  Table t("id: t, " + std::string(two_columns), rows_json(40));
  const TestFlow flow = t.flowed();
  ASSERT_EQ(flow.pages.size(), 2u);
  std::vector<TextBlock> blocks;
  for (const auto& page : flow.pages) {
    for (TextBlock& b : text_blocks(page.items)) blocks.push_back(std::move(b));
  }
  // Two header rows of two cells and 40 body rows of two cells make 84 blocks. The count must hold
  // first, or the comparison with the first block could pass on too few.
  ASSERT_EQ(blocks.size(), 2u * 2 + 2u * 40);
  // Header cells, then the body cells, all in one style here.
  for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_TRUE(blocks[i].style.shares(blocks[0].style)) << i;
}

// A row breaks its text to find its height, and the same lines are then drawn. Comparing them with
// a fresh break shows that every setting that moves a break, such as spacing, hanging punctuation
// or font size, was the same in both.
TEST(TableCells, TextCellsAreSetFromTheLinesTheirRowWasMeasuredWith) {
  // Each cell's block equals the block its text gives when broken again in
  // the same style and box.
  using style::HangingPunctuation, style::LineBreak, style::TextAlign, style::TextSpacingTrim;
  const struct {
    std::string text;
    double width;
    TextAlign align = TextAlign::left;
    double spacing = 0;
    HangingPunctuation hanging = HangingPunctuation::none;
    LineBreak mode = LineBreak::normal;
    TextSpacingTrim trim = TextSpacingTrim::space_all;
    double size = 0;  // 0: the base style's
  } cases[] = {
      {"A long description that wraps over several lines of its cell", 90, TextAlign::right},
      {"Spaced letters break sooner than the others", 80, TextAlign::left, 2.5},
      {"本日は晴天なり、明日も晴天なり。", 50, TextAlign::center, 0, HangingPunctuation::allow_end, LineBreak::strict},
      {"first line\nsecond, then a longer third one", 70, TextAlign::left, 0, HangingPunctuation::none,
       LineBreak::anywhere, TextSpacingTrim::trim_start, 13},
      // An unusable spacing counts as none in the measure and the block alike.
      {"Unusable spacing", 60, TextAlign::left, 5000},
  };
  for (const auto& c : cases) {
    Table t{std::string(two_columns)};
    ComputedStyle cell_style = t.f.ctx.style;
    cell_style.text_align = c.align;
    cell_style.letter_spacing = c.spacing;
    cell_style.hanging_punctuation = c.hanging;
    cell_style.line_break = c.mode;
    cell_style.text_spacing_trim = c.trim;
    if (c.size > 0) cell_style.font_size = c.size;
    const table::TableGeom geom{.widths = {c.width}, .x = 25};
    // The cell is built by hand and skips the style lookup of a real table, so the row sees
    // exactly the style that the second call gets.
    std::vector<table::Cell> cells{{.style = cell_style, .content = table::TextCell{c.text}, .width = c.width}};
    const Atom row = table::row_atom(t.f.ctx, geom, std::nullopt, std::move(cells), t.f.ctx.style, false);
    // The x, width and height must be those of the row, and the edges of 4 must match the default
    // cell padding, or the two blocks would differ for reasons other than the line breaks.
    const BlockOut again = t.f.ctx.text_block(c.text, cell_style, 25, c.width, row.height, Edges{4, 4, 4, 4},
                                              std::nullopt);
    const auto drawn = text_blocks(row.items), expected = text_blocks(again.items);
    ASSERT_EQ(drawn.size(), 1u) << c.text;
    EXPECT_EQ(drawn, expected) << c.text;
    // A single line, or a row held at its minimum height, would match without showing anything
    // about the breaks, so both are ruled out.
    EXPECT_GT(drawn[0].lines.size(), 1u) << c.text;
    EXPECT_GT(row.height, table::default_min_row_height) << c.text;
  }
}

// A row can be built to be placed or just to be checked. Checking must raise the same diagnostics
// in the same order, but it may skip breaking the text. The data and styles are chosen to raise at
// least five in one row, from the row, its cells and their values.
TEST(TableRows, ARowOnlyCheckedRaisesWhatALaidOutOneDoesWithoutItsLines) {
  const std::string params = R"({"rows": [{"a": "snow ☃ falls on the long and winding road", "c": "x"}]})";
  const std::string columns =
      "columns: [{data: {key: a}, style: {letterSpacing: 5000, opacity: 2}}, {data: {key: b}, style: {lineHeight: -1}}, "
      "{data: {key: c}, style: {backgroundColor: nope}}]";
  const struct {
    std::string keys;
    bool lines_when_checked;
  } cases[] = {
      {columns + ", row: {style: {backgroundColor: '#12'}}", false},
      // A fixed height may overflow: the text is broken to tell.
      {columns + ", row: {height: 10, style: {backgroundColor: '#12'}}", true},
  };
  for (const auto& c : cases) {
    Table t(c.keys, params);
    const auto rows = table::table_rows(t.f.ctx, t.item());
    ASSERT_TRUE(rows);
    const std::vector<double> widths{60, 60, 60};
    table::RowBuilder built(t.f.ctx, t.item(), Region{.x = 25, .width = 180}, *rows, widths);
    // The positions in the list separate what each call raised. Whatever was raised while reading
    // the rows or creating the builder comes before the first mark and is left out.
    const std::size_t before = t.f.ctx.diagnostics.items.size();
    const Atom placed = built.row(0);
    const std::size_t between = t.f.ctx.diagnostics.items.size();
    // The same builder is used again on the same row, so equal lists also show that the first call
    // did not silence the second.
    const Atom checked = built.row(0, table::RowUse::checked);
    std::vector<std::string> all = texts(t.f.ctx.diagnostics);
    const std::vector<std::string> from_placed(all.begin() + static_cast<std::ptrdiff_t>(before),
                                               all.begin() + static_cast<std::ptrdiff_t>(between));
    const std::vector<std::string> from_checked(all.begin() + static_cast<std::ptrdiff_t>(between), all.end());
    EXPECT_GE(from_placed.size(), 5u) << c.keys;
    EXPECT_EQ(from_checked, from_placed) << c.keys;
    const auto lines = [](const Atom& a) {
      std::size_t n = 0;
      for (const TextBlock& b : text_blocks(a.items)) n += b.lines.size();
      return n;
    };
    EXPECT_GT(lines(placed), 0u) << c.keys;
    EXPECT_EQ(lines(checked) > 0, c.lines_when_checked) << c.keys;
  }
}

// Placing stops at the page cap, but errors in the data of later rows must still reach the user,
// so those rows go through the check. The table must not count them as built.
TEST(TablePagination, RowsPastThePageCapAreCheckedNotBuilt) {
  // 24 rows fit a page: two pages hold 48 of the 200; the 49th was built and
  // found no page. The others are checked, so the key missing from the last
  // row is still reported, before what the placing raised.
  std::string params = rows_json(199);
  // Replaces the closing "]}" with a 200th row that lacks b. It lies far beyond the 48 rows that
  // fit, so only a check of every row can find it.
  params.replace(params.size() - 2, 2, R"(, {"a": "last"}]})");
  for (const bool keep : {false, true}) {
    Table t(std::string(two_columns) + (keep ? ", keepTogether: true" : ""), params);
    TestFlow flow;
    flow.max_pages = 2;
    // Keeping a table together matters only on a page that already holds something. The cursor
    // stays at 0, so both cases have the same room.
    flow.fresh = !keep;
    const table::FlowRows counts =
        table::place_in_flow(t.f.ctx, t.item(), Region{.height = 600, .x = 25, .width = 400}, flow);
    t.leave();
    EXPECT_EQ(flow.pages.size(), 2u);
    EXPECT_EQ(counts.placed, 48u);
    // Keeping together needs the total height, so all 200 rows are built before the first is
    // placed. The table is taller than a page and cannot be moved whole, so it still starts on the
    // first page and 48 rows are placed either way.
    EXPECT_EQ(counts.built, keep ? 200u : 49u);
    EXPECT_EQ(texts(t.f.ctx.diagnostics),
              (std::vector<std::string>{
                  "missing_data: params do not contain rows element `b` (at sections.body.items[0].columns[1])",
                  "page_overflow: layout exceeded 2 pages; output truncated (at sections.body.items[0])"}));
  }
}

// The same pagination as with the small flow above, this time through the real stacker, which has
// to give the same 24 and 16 rows.
TEST(TablePagination, ThroughTheLayoutEntry) {
  // A 450 x 600 page with 25 pt side margins: the flow is 400 wide, 600 tall.
  Fixture f({.template_yaml = "page: {size: {w: 450pt, h: 600pt}, margin: {top: 0, right: 25, bottom: 0, left: 25}}\n" +
                              body({"{type: table, id: t, data: {key: rows}, columns: [{label: A, width: 100, "
                                    "data: {key: a}}, {label: B, data: {key: b}}, {label: C}]}"}),
             .params_json = rows_json(40),
             .fonts = testing::test_fonts()});
  const auto laid = testing::lay_out(f);
  EXPECT_TRUE(laid.diagnostics.items.empty());
  ASSERT_EQ(laid.document.pages.size(), 2u);
  for (const auto& page : laid.document.pages) {
    const auto drawn = texts_drawn(page.items);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0], "A");
  }
  // The table's entry follows those of its cells, so it is the last box on the page. Its 600 pt
  // are the header and 24 rows of 24.
  const PlacedBox& first = laid.boxes.pages[0].back();
  EXPECT_EQ(first.path, "sections.body.items[0]");
  EXPECT_EQ(first.border, (BoxRect{25, 0, 400, 600}));
  // The widths 100, auto, auto share the 400 points.
  EXPECT_EQ(laid.boxes.pages[0][1].border, (BoxRect{125, 0, 150, 24}));
  // The remaining 16 rows and the repeated header make 17 rows on the second page.
  EXPECT_EQ(laid.boxes.pages[1].back().border.h, 24 * 17);
}

}  // namespace
}  // namespace vornask::layout
