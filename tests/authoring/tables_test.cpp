// The tables spec, rendering, splicing and page generation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/reference/tables/generate.hpp"
#include "built_once.hpp"

namespace vornask::authoring::reference::tables {
namespace {

using testing::codes;
using spec::Cell;

// Puts the body under the id `t`, so each line of `body` has to be indented by two blanks to
// belong to that table.
spec::Table parse_one(const std::string& body) {
  auto tables = spec::parse("t:\n" + body);
  EXPECT_TRUE(tables) << tables.error().text();
  // On a failed parse an empty table lets the calling test go on to its own checks; reading a
  // missing value would end the run.
  return tables ? tables->at("t") : spec::Table{};
}

TEST(TablesSpec, DefaultsOfAMinimalTable) {
  const auto t = parse_one("  page: features.md\n  columns: [{header: A}]\n  rows: [{keys: [x]}]\n");
  EXPECT_EQ(t.page, "features.md");
  EXPECT_EQ(t.source, spec::Source::catalog);
  EXPECT_EQ(t.coverage, spec::Coverage::full);
  EXPECT_TRUE(t.omitted.empty());
  // The reader accepts a catalog table without a node. It is the audit that reports it, as `a
  // catalog table with no node`.
  EXPECT_FALSE(t.node);
  ASSERT_EQ(t.columns.size(), 1u);
  EXPECT_EQ(t.columns[0].from, Cell::authored);
  EXPECT_EQ(t.rows[0].keys, std::vector<std::string>{"x"});
}

TEST(TablesSpec, RefusalsComeFromTheReader) {
  // Valid pieces for the cases below, so that a missing-field case lacks just the field it names.
  const std::string ok_columns = "  columns: [{header: A}]\n";
  const std::string ok_rows = "  rows: [{keys: [x]}]\n";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"t:\n" + ok_columns + ok_rows, "missing field `page`"},
      {"t:\n  page: p\n" + ok_rows, "missing field `columns`"},
      {"t:\n  page: p\n" + ok_columns, "missing field `rows`"},
      {"t:\n  page: p\n" + ok_columns + "  rows: [{label: x}]\n", "missing field `keys`"},
      {"t:\n  page: p\n  columns: [{from: key}]\n" + ok_rows, "missing field `header`"},
      {"t:\n  page: p\n  colums: []\n",
       "unknown field `colums`, expected one of `page`, `source`, `node`, `columns`, `rows`, `coverage`, `subset`, "
       "`omitted`"},
      {"t:\n  page: p\n  source: code\n",
       "unknown variant `code`, expected `catalog` or `diagnostics`"},
      {"t:\n  page: p\n  coverage: [full]\n", "invalid type: sequence, expected enum Coverage"},
      {"t:\n  page: p\n  columns: [{header: A, from: {key: 1}}]\n", "invalid type: map, expected enum Cell"},
      {"t: 5\n", "invalid type: integer `5`, expected struct Table"},
      {"t:\n  page: p\n  page: q\n", "duplicate field `page`"},
  };
  // Some texts have more than one thing wrong, and the expected message shows which is told first.
  // The table with `colums` also lacks `columns` and `rows`, yet the unknown field is reported;
  // `source: code` likewise comes before the missing columns.
  for (const auto& c : cases) {
    auto r = spec::parse(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error().message(), c.message) << c.text;
  }
  // An empty text is refused, while `{}` is a valid spec with no tables, as the audit tests use
  // it.
  EXPECT_FALSE(spec::parse(""));
  EXPECT_FALSE(spec::parse("a: [\n"));
  // A spec is a single YAML document; a second one is an error and is not merged in.
  EXPECT_FALSE(spec::parse("a: {}\n---\nb: {}\n"));
  // A repeated id is refused by the YAML layer, not silently replaced.
  EXPECT_FALSE(spec::parse("t: {page: p, columns: [], rows: []}\nt: {page: q, columns: [], rows: []}\n"));
}

// Builds a table without the reader, so tests can use shapes such as an empty column list
// directly. The fixed page `p.md` is the one the generation test asks for; source and coverage
// keep their defaults.
spec::Table table(std::vector<spec::Column> columns, std::vector<spec::Row> rows) {
  spec::Table t;
  t.page = "p.md";
  t.columns = std::move(columns);
  t.rows = std::move(rows);
  return t;
}

TEST(TablesRender, DiagnosticsExample) {
  // The severity is not in the row: it is looked up in the registry by the row's key, where
  // `page_overflow` is an error.
  const auto t = table({{"Code", Cell::key}, {"Severity", Cell::severity}}, {{{"page_overflow"}, {}, {}, {}}});
  EXPECT_EQ(render::render("d", t, codes()), "| Code | Severity |\n| --- | --- |\n| `page_overflow` | error |");
}

// The second field of a row is its label, the third its authored cells. An unset label falls back
// to the keys, joined by ` / `, but an empty one is used as it stands and leaves the cell blank.
TEST(TablesRender, Cells) {
  const struct {
    const char* what;
    spec::Table table;
    std::string text;
  } cases[] = {
      {"no rows", table({{"A", Cell::key}}, {}), "| A |\n| --- |"},
      {"no columns", table({}, {{{"x"}, {}, {}, {}}}), "|\n|\n|"},
      {"escaped header and cells",
       table({{"a|b", Cell::authored}}, {{{"x"}, {}, {{"a|b", "one\ntwo|three"}}, {}}}),
       "| a\\|b |\n| --- |\n| one two\\|three |"},
      {"two keys", table({{"K", Cell::key}}, {{{"x", "y"}, {}, {}, {}}}), "| K |\n| --- |\n| `x` / `y` |"},
      {"empty label", table({{"K", Cell::key}}, {{{"x"}, "", {}, {}}}), "| K |\n| --- |\n| |"},
      {"no keys", table({{"K", Cell::key}}, {{{}, {}, {}, {}}}), "| K |\n| --- |\n| |"},
      {"authored wins", table({{"K", Cell::key}}, {{{"x"}, {}, {{"K", "mine"}}, {}}}), "| K |\n| --- |\n| mine |"},
      {"escapes to nothing", table({{"A", Cell::authored}}, {{{"x"}, {}, {{"A", ""}}, {}}}), "| A |\n| --- |\n| |"},
  };
  // Cells are matched by the raw header and escaped afterwards: the column `a|b` finds its cell
  // under `a|b` and is printed as `a\|b`. In cell text a line break becomes a blank, as it would
  // otherwise end the Markdown row.
  for (const auto& c : cases) EXPECT_EQ(render::render("t", c.table, codes()), c.text) << c.what;
}

TEST(TablesRender, MissingCellsInRowOrder) {
  // The first row fails twice: its code is not in the registry, and `note` does not match the
  // header `Note`. The second row has no keys, which gives an empty `Code` cell and no error, but
  // its severity and note cannot be filled.
  const auto t = table({{"Code", Cell::key}, {"Severity", Cell::severity}, {"Note", Cell::authored}},
                       {{{"no_such_code"}, {}, {{"note", "case differs"}}, {}}, {{}, {}, {}, {}}});
  const auto r = render::render("t", t, codes());
  ASSERT_FALSE(r);
  const std::vector<render::Missing> expected{
      {"t", "no_such_code", "Severity"}, {"t", "no_such_code", "Note"}, {"t", "", "Severity"}, {"t", "", "Note"}};
  // All missing cells are collected before giving up, row by row and in column order within a row.
  EXPECT_EQ(r.error(), expected);
  EXPECT_EQ(generate::Error{r.error()[0]}.text(),
            "`t`: row `no_such_code` has no `Severity` and none can be derived");
  EXPECT_EQ(generate::Error{r.error()[2]}.text(), "`t`: row `` has no `Severity` and none can be derived");
}

const std::string start = splice::start_marker("a");
// The end marker carries no id, so a table's region runs from its own start marker to an end
// marker that looks the same for each table.
const std::string end(splice::end_marker);

TEST(TablesSplice, WritesBetweenTheMarkersOnce) {
  // The full wording is pinned because it is written into pages; finding a marker needs only its
  // beginning up to the id and the blank after it.
  EXPECT_EQ(start,
            "<!-- rf:table:start a (generated \u2014 edit the catalog or reference/tables.yml, then `make "
            "reference:generate`) -->");
  const std::string page = "A\n" + start + "\nold\n" + end + "\nB";
  const auto once = splice::splice(page, "a", "<table>");
  ASSERT_TRUE(once);
  EXPECT_EQ(*once, "A\n" + start + "\n<table>\n" + end + "\nB");
  // A second run with the same table changes nothing, so pages can be regenerated at will.
  EXPECT_EQ(splice::splice(*once, "a", "<table>"), *once);
  // The page's own wording of the marker is kept.
  EXPECT_EQ(splice::splice("<!-- rf:table:start a custom -->x" + end, "a", "T"),
            "<!-- rf:table:start a custom -->\nT\n" + end);
}

TEST(TablesSplice, Refusals) {
  using Kind = splice::SpliceError::Kind;
  // The id must be followed by a blank, so neither `ab` nor `a-->` counts as a start for `a`. A
  // start comment that is never closed is still found and is reported as a missing end. Only the
  // duplicate case fills the number, with the count of start markers.
  const struct {
    std::string page;
    std::string table;
    splice::SpliceError error;
    std::string text;
  } cases[] = {
      {"<!-- rf:table:start ab -->" + end, "T", {Kind::MissingStart, "a", 0},
       "`a`: the page carries no `<!-- rf:table:start a \u2026-->` marker"},
      {"<!-- rf:table:start a-->" + end, "T", {Kind::MissingStart, "a", 0},
       "`a`: the page carries no `<!-- rf:table:start a \u2026-->` marker"},
      {start + "\nno end", "T", {Kind::MissingEnd, "a", 0},
       "`a`: start marker with no `<!-- rf:table:end -->` after it"},
      {"<!-- rf:table:start a never closed", "T", {Kind::MissingEnd, "a", 0},
       "`a`: start marker with no `<!-- rf:table:end -->` after it"},
      {start + end + start + end, "T", {Kind::DuplicateStart, "a", 2},
       "`a`: 2 start markers; the id must be unique"},
      {start + end, "x " + end, {Kind::MarkerInTable, "a", 0}, "`a`: the rendered table contains a table marker"},
  };
  // A table holding a marker is refused because the next splice would stop at the inner end marker
  // and leave the rest of the old table on the page.
  for (const auto& c : cases) {
    const auto r = splice::splice(c.page, "a", c.table);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(r.error().text(), c.text);
  }
}

TEST(TablesGenerate, PagesAndTheirTables) {
  spec::Tables tables;
  tables["b"] = table({{"K", Cell::key}}, {{{"y"}, {}, {}, {}}});
  tables["a"] = table({{"K", Cell::key}}, {{{"x"}, {}, {}, {}}});
  tables["c"] = table({{"K", Cell::key}}, {});
  tables["c"].page = "other.md";
  // Tables `a` and `b` share `p.md`, which appears once in the set.
  EXPECT_EQ(generate::pages(tables), (std::set<std::string>{"other.md", "p.md"}));

  // The context refers to `tables` and holds no copy: the changes made further down are expected
  // to show in the second `page` call.
  const generate::Context context{tables, codes()};
  const std::string b_start = splice::start_marker("b");
  const std::string page = start + end + "\n" + b_start + end;
  // Both tables of the page are filled in one call; `c` belongs to `other.md` and needs no marker
  // here.
  EXPECT_EQ(generate::page("p.md", page, context),
            start + "\n| K |\n| --- |\n| `x` |\n" + end + "\n" + b_start + "\n| K |\n| --- |\n| `y` |\n" + end);
  // No table names this page, so its text comes back unchanged although it contains markers.
  EXPECT_EQ(generate::page("untouched.md", page, context), page);

  // Two failing tables: both errors in id order, the page not returned.
  tables["a"].rows[0].cells.clear();
  // `K` can still be derived from the key, but an authored `Note` cannot, so `a` now fails while
  // it is rendered.
  tables["a"].columns.push_back({"Note", Cell::authored});
  // This page has no marker for `a` either, yet only its rendering error is reported: a table that
  // fails to render is not spliced. `b` renders and fails at its missing end marker.
  const auto failed = generate::page("p.md", b_start + "x", context);
  ASSERT_FALSE(failed);
  ASSERT_EQ(failed.error().size(), 2u);
  EXPECT_EQ(failed.error()[0].text(), "`a`: row `x` has no `Note` and none can be derived");
  EXPECT_EQ(failed.error()[1].text(), "`b`: start marker with no `<!-- rf:table:end -->` after it");
}

TEST(TablesRegistry, EveryCodeWithItsSeverity) {
  const auto& r = codes();
  // The audit tests count on this size in their own totals, so a new code changes the figures
  // there as well.
  EXPECT_EQ(r.size(), 161u);
  EXPECT_EQ(r.at("page_overflow"), "error");
  EXPECT_EQ(r.at("missing_data"), "warning");
}

}  // namespace
}  // namespace vornask::authoring::reference::tables
