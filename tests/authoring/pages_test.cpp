// The page audit: code spans of reference pages against the vocabulary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/reference/pages.hpp"
#include "built_once.hpp"

namespace vornask::authoring::reference::pages {
namespace {

using testing::known;
using Lines = std::vector<std::string>;

// The span covers only the local `page`, which dies on return, so the audit must not keep that
// span in its result.
PageAudit run(std::string_view name, std::string_view text) {
  const Page page{name, text};
  return audit(std::span<const Page>(&page, 1), Vocabulary::of(known()));
}

// Problems are compared as text and in the order found, so one comparison checks wording, order
// and number together.
Lines lines(const PageAudit& a) {
  Lines out;
  for (const auto& p : a.problems) out.push_back(p.text());
  return out;
}

// Builds the expected line through `Problem::text()`, so these cases fix the kind, page and token
// of such a problem but not its wording. The other messages are written out in full.
std::string spelled(std::string_view page, std::string_view token) {
  return Problem{Problem::Kind::SpelledLikeCode, std::string(page), std::string(token)}.text();
}

// The heading case shows where a section starts and stops. ` ## Diagnostics` with a leading blank
// opens nothing, so `x_y` is judged as prose. After the real heading, `### Diagnostics` and `#
// Top` leave the section open, so `x_z` and `x_w` must be registry codes. `## Other` closes it,
// and the token in that heading already counts as prose.
TEST(PageAudit, Findings) {
  const struct {
    const char* what;
    std::string name;
    std::string text;
    Lines problems;
  } cases[] = {
      {"prose made-up snake_case", "a.md", "Use `made_up_x` here.\n", {spelled("a.md", "made_up_x")}},
      {"prose shapes that are not code-shaped", "a.md", "`Made_up` `made-up` `made up` `a.b_c` `_x` `x__y` `word`\n",
       {}},
      {"known words in prose", "a.md", "`page_overflow` `text.mark` `space_between`\n", {}},
      {"features.md skips prose", "features.md", "`made_up_x`\n## Diagnostics\n| `made_up_x` |\n",
       {"features.md: the registry has no code `made_up_x`"}},
      {"fenced lines are skipped", "a.md", "  ```yaml\n`made_up_x`\n## Diagnostics\n````\n`made_up_y`\n",
       {spelled("a.md", "made_up_y")}},
      {"first cells must be codes", "a.md", "## Diagnostics  \n| `page_overflow` | x |\n| `Page_Overflow` |\n| `word` |\n",
       {"a.md: the registry has no code `Page_Overflow`", "a.md: the registry has no code `word`"}},
      {"a row without a second bar is all first cell", "a.md", "## Diagnostics\n| `page_overflow` `made_up` no bar\n",
       {"a.md: the registry has no code `made_up`"}},
      {"loose words in a section", "a.md", "## Diagnostics\n| `page_overflow` | `made_up_z` |\nSee `made_up_w`.\n",
       {"a.md: `made_up_z` is no diagnostic code, capability key or wire word",
        "a.md: `made_up_w` is no diagnostic code, capability key or wire word"}},
      {"exempt lines", "a.md", "## Diagnostics\n| `page_overflow` | `made_up_z` | diagnostics-token-exempt: why |\n", {}},
      {"headings open and close sections", "a.md",
       " ## Diagnostics\n| `x_y` |\n## Diagnostics\n### Diagnostics\n| `x_z` |\n# Top\n| `x_w` |\n## Other `made_q`\n"
       "| `x_v` |\n",
       {spelled("a.md", "x_y"), "a.md: the registry has no code `x_z`", "a.md: the registry has no code `x_w`",
        spelled("a.md", "made_q"), spelled("a.md", "x_v")}},
      {"excused words are dropped", "a.md", "`get_example` `get_example` `list_examples`\n", {}},
      {"carriage returns before line feeds", "a.md", "## Diagnostics\r\n| `page_overflow` |\r\n", {}},
      {"empty and unclosed spans", "a.md", "`` `made_up_x\n", {}},
      {"long tokens are clipped", "a.md", "`" + std::string(100, 'a') + "_b`\n",
       {spelled("a.md", std::string(64, 'a'))}},
  };
  // In the clipping case the token is 100 letters plus `_b`, and the report shows 64 letters.
  // Those 64 hold no underscore, so the shape test has to see the whole token before it is cut.
  for (const auto& c : cases) EXPECT_EQ(lines(run(c.name, c.text)), c.problems) << c.what;
}

TEST(PageAudit, Counters) {
  const std::string diagnostics =
      "## Diagnostics\n| `page_overflow` | `made_up_z` |\n| `missing_data` `page_overflow` | x |\n"
      "| header | `a_b` | diagnostics-token-exempt: example |\nloose `c_d` and `word`\n";
  const std::string prose = "`get_example` `get_example` `list_examples` `made_up_x` `word`\n";
  const Page pages[] = {{"d.md", diagnostics}, {"p.md", prose}, {"features.md", "`made_up_y`\n"}};
  const auto a = audit(pages, Vocabulary::of(known()));
  Counters expected;
  // `features.md` counts as scanned although its prose is skipped, so `made_up_y` adds to no other
  // figure.
  expected.pages_scanned = 3;
  expected.diagnostics_sections = 1;
  expected.pages_listing_codes = 1;
  expected.code_rows = 2;
  // The first cells hold `page_overflow`, then `missing_data` and `page_overflow` again: three
  // tokens, two distinct codes.
  expected.code_tokens = 3;
  expected.distinct_codes = 2;
  // Three first-cell codes, then `made_up_z`, `a_b` and `c_d`. Tokens of prose pages stay out of
  // this sum.
  expected.underscored_tokens = 3 + 1 + 1 + 1;
  // `made_up_z` and `c_d`; `word` has no underscore and is not looked up.
  expected.loose_lookups = 2;
  expected.exempt_tokens = 1;
  // Excused words are looked up as well, so three of these four also count as excused, repeats
  // included.
  expected.prose_lookups = 4;
  expected.excused = 3;
  expected.distinct_excused = 2;
  EXPECT_EQ(a.counters, expected);
  EXPECT_EQ(lines(a), (Lines{"d.md: `made_up_z` is no diagnostic code, capability key or wire word",
                             "d.md: `c_d` is no diagnostic code, capability key or wire word",
                             spelled("p.md", "made_up_x")}));
  EXPECT_EQ(audit({}, Vocabulary::of(known())).counters, Counters{});
}

TEST(PageAudit, TokensAndWordRules) {
  // Empty spans, spans with a blank or a hyphen, and a span that never closes give no token.
  EXPECT_EQ(scan::tokens("`a` `` `b c` `d-e` `f.g_h` `unclosed"), (std::vector<std::string>{"a", "f.g_h"}));
  for (const char* word : {"page_overflow", "a_1", "x_y_z"}) EXPECT_TRUE(prose::code_shaped(word)) << word;
  // Fails for a missing underscore, a capital, an empty part beside an underscore, or a leading
  // digit; `a_1` above shows that a later part may be a digit.
  for (const char* word : {"", "word", "text.mark", "Page_x", "_x", "x_", "x__y", "1_x", "a_B"}) {
    EXPECT_FALSE(prose::code_shaped(word)) << word;
  }
  EXPECT_TRUE(prose::is_excused("font_embedding_restricted"));
  EXPECT_FALSE(prose::is_excused("Get_example"));
  EXPECT_FALSE(prose::in_scope("features.md"));
  EXPECT_TRUE(prose::in_scope("Features.md"));
}

}  // namespace
}  // namespace vornask::authoring::reference::pages
