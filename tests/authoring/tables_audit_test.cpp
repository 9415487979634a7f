// The tables spec held against the reference catalog and the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/reference/catalog.hpp"
#include "authoring/reference/tables/audit.hpp"
#include "built_once.hpp"

namespace vornask::authoring::reference::tables {
namespace {

using testing::catalog;
using testing::codes;
using Lines = std::vector<std::string>;

// The problems of a spec, without the codes no table lists.
Lines audit_lines(const std::string& text, const json::Value& against = catalog()) {
  auto tables = spec::parse(text);
  // The message after `<<` is evaluated only when the expectation fails, so `error()` is not
  // called on a spec that parsed.
  EXPECT_TRUE(tables) << tables.error().text();
  Lines out;
  // The small specs below list few codes or none, so without this filter the unlisted registry
  // codes would bury the finding each case is about.
  for (const auto& p : audit::audit(against, *tables, codes())) {
    if (p.kind != audit::Problem::Kind::CodeInNoTable) out.push_back(p.text());
  }
  return out;
}

TEST(TablesAudit, EmptySpecListsEveryCodeInOrder) {
  const auto problems = audit::audit(catalog(), *spec::parse("{}"), codes());
  // Fatal on purpose: the loop below moves `it` through the registry once per problem, and a
  // longer list would carry it past the end.
  ASSERT_EQ(problems.size(), 161u);
  auto it = codes().begin();
  for (const auto& p : problems) {
    // Only the kind and the code are set; there is no table to name, so the remaining fields stay
    // empty.
    EXPECT_EQ(p, (audit::Problem{audit::Problem::Kind::CodeInNoTable, {}, it->first, {}}));
    ++it;
  }
  EXPECT_EQ(problems.front().text(), "`" + codes().begin()->first + "` is in the registry and in no reference table");
}

TEST(TablesAudit, Findings) {
  // The one column is derived from the row's keys, so rows built on this head need no authored
  // cells and cause no missing-cell problem.
  const std::string head = "t:\n  page: p.md\n  columns: [{header: K, from: key}]\n";
  // `coverage` changes how a node is looked up. Under full coverage `Item.text` is found and its
  // keys are compared both ways, which leaves `rubySize` over. Under `none` the same name matches
  // no definition, so even `text` is reported as unknown, while `Item` is found and a key of one
  // of its branches is enough.
  const struct {
    const char* what;
    std::string spec;
    Lines problems;
  } cases[] = {
      {"full coverage shows or omits every key",
       "t:\n  page: p.md\n  node: Item.text\n  columns: [{header: K, from: key}]\n  rows:\n"
       "    - keys: [type, id, visible, box, text, data, bindings, spans.text, styleNames, style, link, mark]\n"
       "  omitted: {ruby: \"drawn elsewhere\"}\n",
       {"`t`: `rubySize` is neither shown nor listed as omitted"}},
      {"coverage none looks for a def of that exact name",
       head + "  node: Item.text\n  coverage: none\n  rows: [{keys: [text, nope]}]\n",
       {"`t`: its node has no key `text`", "`t`: its node has no key `nope`"}},
      {"coverage none over a union accepts any branch's key",
       head + "  node: Item\n  coverage: none\n  rows: [{keys: [spans, columns, cutMarks]}]\n", {}},
      {"an unknown node abandons the table",
       "t:\n  page: p.md\n  node: Item.nope\n  columns: [{header: K}]\n  rows: [{keys: [x]}]\n  omitted: {y: \"\"}\n",
       {"`t`: no catalog node `Item.nope`"}},
      {"no node", head + "  rows: [{keys: [x]}]\n", {"`t`: a catalog table with no `node:`"}},
      {"a stale omission is not asked for a reason",
       head + "  node: Link\n  rows: [{keys: [url]}]\n  omitted: {gone: \"  \"}\n",
       {"`t`: omits `gone`, which the node no longer has"}},
      {"an omission needs a reason", head + "  node: Link\n  rows: []\n  omitted: {url: \" \\n\"}\n",
       {"`t`: omits `url` with no reason"}},
      {"a subset needs its reason, and then asks for nothing",
       head + "  node: Link\n  coverage: subset\n  subset: \"  \"\n  rows: []\n",
       {"`t`: declares `coverage: subset` and no `subset:`"}},
      {"one override problem per row; a blank reason is none",
       "t:\n  page: p.md\n  node: Link\n  columns: [{header: K, from: key}, {header: S, from: severity}]\n"
       "  rows: [{keys: [url], cells: {K: a, S: b}, reason: \" \"}]\n",
       {"`t`: row `url` overrides a cell with no `reason:`"}},
      {"a stated reason lets a row override",
       head + "  node: Link\n  rows: [{keys: [url], cells: {K: a}, reason: shorter}]\n", {}},
      {"authored cells left empty, a keyless row named by the empty text",
       "t:\n  page: p.md\n  node: Link\n  columns: [{header: A}, {header: B}]\n"
       "  rows: [{keys: [url], cells: {B: b}}, {keys: []}]\n",
       {"`t`: row `url` supplies no `A` and none can be derived", "`t`: row `` supplies no `A` and none can be derived",
        "`t`: row `` supplies no `B` and none can be derived"}},
      {"diagnostics tables check codes only",
       head + "  source: diagnostics\n  node: Nope\n  rows: [{keys: [page_overflow, no_such_code]}]\n",
       {"`t`: the registry has no code `no_such_code`"}},
  };
  // Some findings silence others. With the unknown node, neither the key `x`, the empty authored
  // cell nor the blank reason for `y` is reported. The override case replaces both `K` and `S` but
  // gives one line, since the missing reason belongs to the row. A keyless row still gets one line
  // per underivable column, in column order.
  for (const auto& c : cases) EXPECT_EQ(audit_lines(c.spec), c.problems) << c.what;
}

TEST(TablesAudit, ListedCodesAreNotReportedAgain) {
  const auto problems =
      audit::audit(catalog(),
                   *spec::parse("d:\n  page: p.md\n  source: diagnostics\n  columns: []\n"
                                "  rows: [{keys: [page_overflow, no_such_code]}]\n"),
                   codes());
  // One unknown code plus the 161 registry codes less `page_overflow`, which the table lists.
  ASSERT_EQ(problems.size(), 1u + 160u);
  for (const auto& p : problems) EXPECT_NE(p.name, "page_overflow");
}

TEST(TablesAudit, CatalogOfTheWrongShapeCountsAsAbsent) {
  // `A` has an object where `oneOf` should be a list and a list where `properties` should be an
  // object. `B` has a number as a branch and a branch whose `type` constant is a number.
  const auto odd = read_json(R"({"$defs": {"A": {"oneOf": {"x": 1}, "properties": []}, "B": {"oneOf": [1,
      {"properties": {"type": {"const": 5}}}]}}})");
  ASSERT_TRUE(odd);
  const std::string head = "t:\n  page: p.md\n  columns: []\n  rows: [{keys: [k]}]\n";
  // The definition itself is found, so the complaint is about the key and not about the node.
  EXPECT_EQ(audit_lines(head + "  node: A\n", *odd), (Lines{"`t`: its node has no key `k`"}));
  EXPECT_EQ(audit_lines(head + "  node: A.x\n", *odd), (Lines{"`t`: no catalog node `A.x`"}));
  // The constant is the number 5, which does not match the text `5` in the node name.
  EXPECT_EQ(audit_lines(head + "  node: B.5\n", *odd), (Lines{"`t`: no catalog node `B.5`"}));
  // The readable branch of `B` offers only `type`, so `k` is still unknown.
  EXPECT_EQ(audit_lines(head + "  node: B\n  coverage: none\n", *odd), (Lines{"`t`: its node has no key `k`"}));
  // A catalog whose root is an array gives a null pointer, not an error, so callers must test the
  // result.
  EXPECT_EQ(audit::node_schema(json::Value(json::Array{}), "A"), nullptr);
}

}  // namespace
}  // namespace vornask::authoring::reference::tables
