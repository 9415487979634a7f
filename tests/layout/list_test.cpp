/*
 * Lays out list items taken from small YAML templates and inspects the resulting atom's text
 * lines, boxes and diagnostics. Each case joins item settings and JSON params into a fixture, then
 * asks its context for the atom of the first body item. The cases cover where the entry text comes
 * from, how the height or the entry cap cuts the list short, and when no atom is produced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.hpp"

namespace vornask::layout {
namespace {

using layout_tree::RectShape;
using layout_tree::TextBlock;
using testing::Fixture;
using testing::line_texts;
using testing::texts;

const Region column{.height = 800, .x = 20, .width = 300};

// The item text is spliced in straight below "- type: list", so its keys need eight spaces of
// indentation to belong to that item.
Fixture list_fixture(std::string_view item, std::string params) {
  return Fixture({.template_yaml = "sections:\n  body:\n    type: flow\n    items:\n      - type: list\n" +
                                   std::string(item),
                  .params_json = std::move(params),
                  .fonts = testing::test_fonts()});
}

// Expects the first body item to be a list. The result is empty when the list is skipped.
std::optional<Atom> lay_list(Fixture& f) {
  return f.ctx.list_atom(f.template_.sections.body.items().front().get<model::ListItem>(), column);
}

// Builds {"xs": ["e0","e1",...]} with n entries. The leading "e" matters, because the cut-short
// test uses it to tell entries from overflow lines.
std::string entries(int n) {
  std::string out = "{\"xs\": [";
  for (int i = 0; i < n; ++i) out += (i > 0 ? ",\"e" : "\"e") + std::to_string(i) + "\"";
  return out + "]}";
}

// Without a text template, scalars print directly and a line break inside a string becomes a
// space, keeping one line an entry. In a template, a bare name is looked up in the row, while a
// binding with document scope reaches the top-level params.
TEST(ListAtom, OneLineAnEntryFromScalarsOrTheirTemplate) {
  struct Case {
    const char* item;
    const char* params;
    std::vector<std::string> lines;
  } cases[] = {
      {"        data: {key: xs}\n", R"({"xs": ["alpha", 42, 2.5, "two\nlines"]})", {"alpha", "42", "2.5", "two lines"}},
      {"        data: {key: rows}\n        text: \"{name} x{qty}\"\n",
       R"({"rows": [{"name": "pen", "qty": 2}, {"name": "ink", "qty": 10}]})",
       {"pen x2", "ink x10"}},
      {"        data: {key: rows}\n        text: \"{name} for {who}\"\n        bindings:\n          who: {key: client, "
       "scope: document}\n",
       R"({"client": "ACME", "rows": [{"name": "pen"}]})",
       {"pen for ACME"}},
  };
  for (const Case& c : cases) {
    Fixture f = list_fixture(c.item, c.params);
    const auto atom = lay_list(f);
    ASSERT_TRUE(atom) << c.item;
    // The streamed message is evaluated only when the check fails, so index 0 is not read from an
    // empty list.
    EXPECT_TRUE(f.ctx.diagnostics.items.empty()) << texts(f.ctx.diagnostics)[0];
    EXPECT_EQ(line_texts(*atom), c.lines) << c.item;
    // Lines of 10 pt at 1.4: the list grows with them.
    EXPECT_NEAR(atom->height, 14.0 * static_cast<double>(c.lines.size()), 1e-9) << c.item;
  }
}

// The narrow box neither wraps the long entry into more lines nor is widened by it: two entries
// stay two lines.
TEST(ListAtom, ALongEntryRunsPastTheBoxOnOneLine) {
  Fixture f = list_fixture("        data: {key: xs}\n        box: {w: 40}\n",
                           R"({"xs": ["a rather long entry that is far wider than forty points", "b"]})");
  const auto atom = lay_list(f);
  ASSERT_TRUE(atom);
  EXPECT_EQ(line_texts(*atom).size(), 2u);
  EXPECT_DOUBLE_EQ(atom->boxes.front().border.w, 40);
}

// Lines are 14 pt high, so 45 - 2 = 43 pt holds three, and the overflow line takes the last of
// them. Three entries need only 42 pt and are drawn with no overflow line. At 5 pt nothing fits,
// yet the overflow line still appears and counts both entries. The cap is 1000 entries, leaving 3
// of 1003.
TEST(ListAtom, CutShortByItsHeightOrTheEntryCap) {
  struct Case {
    std::string item;
    int count;
    std::size_t drawn;  // entries before the overflow line
    std::string last;
  } cases[] = {
      // 3 lines fit in 45 pt less 2 x 1 pt of border: 2 entries and "+3".
      {"        box: {h: 45}\n        style: {borderWidth: 1}\n", 5, 2, "+3"},
      {"        box: {h: 45}\n        overflowText: \"and {count} more\"\n", 5, 2, "and 3 more"},
      {"        box: {h: 45}\n", 3, 3, "e2"},
      {"        box: {h: 5}\n", 2, 0, "+2"},
      // Without a height only the cap cuts; what it leaves out still counts.
      {"", 1003, 1000, "+3"},
  };
  for (const Case& c : cases) {
    Fixture f = list_fixture("        data: {key: xs}\n" + c.item, entries(c.count));
    const auto atom = lay_list(f);
    ASSERT_TRUE(atom) << c.item;
    const auto lines = line_texts(*atom);
    ASSERT_FALSE(lines.empty()) << c.item;
    EXPECT_EQ(lines.back(), c.last) << c.item;
    // A last line that starts with "e" is a real entry; otherwise one overflow line is added to
    // the drawn entries.
    EXPECT_EQ(lines.size(), c.drawn + (c.last.starts_with("e") ? 0 : 1)) << c.item;
  }
}

TEST(ListAtom, DrawsItsBoxAroundTheLines) {
  Fixture f = list_fixture("        data: {key: xs}\n        box: {padding: 4}\n        style: {backgroundColor: \"#00ff00\"}\n",
                           entries(2));
  const auto atom = lay_list(f);
  ASSERT_TRUE(atom);
  ASSERT_FALSE(atom->items.empty());
  // Two lines of 14 pt plus 4 pt of padding above and below make 36. The background comes first in
  // the items so that the text paints over it.
  EXPECT_EQ(std::get<RectShape>(atom->items.front().v), (RectShape{.x = 20, .y = 0, .w = 300, .h = 36, .fill = Color{0, 1, 0}}));
  const auto& block = std::get<TextBlock>(atom->items.back().v);
  EXPECT_DOUBLE_EQ(block.lines.front().x, 24);
  EXPECT_DOUBLE_EQ(block.lines.front().y, 4);
}

// A missing key and a value of the wrong type both yield no atom, and exactly one diagnostic
// explains which it was.
TEST(ListAtom, SkippedWhenItsArrayIsMissing) {
  struct Case {
    const char* params;
    const char* diagnostic;
  } cases[] = {
      {"{}", "missing_data: params do not contain `xs`"},
      {R"({"xs": "one"})", "not_an_array: `xs` is not an array"},
  };
  for (const Case& c : cases) {
    Fixture f = list_fixture("        data: {key: xs}\n", c.params);
    EXPECT_FALSE(lay_list(f)) << c.params;
    EXPECT_EQ(texts(f.ctx.diagnostics), std::vector<std::string>{c.diagnostic}) << c.params;
  }
}

}  // namespace
}  // namespace vornask::layout
