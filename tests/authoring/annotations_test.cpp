// The annotation audit and the closed-value rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/reference/annotations.hpp"
#include "authoring/reference/catalog.hpp"
#include "authoring/reference/closed.hpp"
#include "built_once.hpp"

namespace vornask::authoring::reference::annotations {
namespace {

using testing::catalog;
using Lines = std::vector<std::string>;

// Checks the annotation audit by comparing the text of its problems, in order, with expected
// lines, and then the rules that decide which literal values a definition accepts. Most audit
// cases start from the catalog's own descriptions, which pass, and change one entry, so whatever
// is reported comes from that change. The shared catalog is parsed once and only read; small
// catalogs written inline cover shapes that need isolating.
Lines lines(const std::vector<Problem>& problems) {
  Lines out;
  for (const auto& p : problems) out.push_back(p.text());
  return out;
}

TEST(AnnotationAudit, TheCatalogsOwnDescriptionsPass) {
  const auto own = descriptions(catalog());
  EXPECT_EQ(own.size(), 457u);
  EXPECT_EQ(lines(audit(catalog(), own)), Lines{});
}

TEST(AnnotationAudit, AnEmptyMapMissesEveryNode) {
  const auto problems = audit(catalog(), {});
  // One problem for each of the 457 nodes, the same number as the catalog's own descriptions; the
  // first is for the first definition by name.
  ASSERT_EQ(problems.size(), 457u);
  for (const auto& p : problems) EXPECT_EQ(p.kind, Problem::Kind::Missing);
  EXPECT_EQ(problems.front().text(), "`AlignItems` has no annotation");
}

TEST(AnnotationAudit, Findings) {
  // Builds a fresh map for every case, replacing the text at an existing path or adding a path
  // that the catalog may not have.
  const auto with = [](std::string path, std::string text) {
    auto a = descriptions(catalog());
    a[path] = std::move(text);
    return a;
  };
  // The stub limit is 24 characters after surrounding white space is trimmed: 23 letters with two
  // spaces before and a newline after still count as 23. The 23 kana take 69 bytes in UTF-8, so a
  // byte count would wrongly let them pass.
  const struct {
    const char* what;
    Annotations annotations;
    Lines problems;
  } cases[] = {
      {"24 characters pass", with("Link.url", std::string(24, 'x')), {}},
      {"23 characters are a stub", with("Link.url", "  " + std::string(23, 'x') + "\n"),
       {"`Link.url` is annotated with 23 chars \u2014 a stub"}},
      {"characters, not bytes", with("Link.url", "\u3042\u3044\u3046\u3048\u304a\u304b\u304d\u304f\u3051\u3053"
                                                 "\u3055\u3057\u3059\u305b\u305d\u305f\u3061\u3064\u3066\u3068"
                                                 "\u306a\u306b\u306c"),
       {"`Link.url` is annotated with 23 chars \u2014 a stub"}},
      {"blank is not a stub", with("Link.url", " \n\t "), {"`Link.url` is annotated with blank text"}},
      {"a stray path", with("Item.text.nope", "a long enough annotation text here"),
       {"annotation `Item.text.nope` names no node in the catalog"}},
      {"values must be named in backticks",
       with("AlignItems", "Places children at `start`, `center`, `end`, `stretch` or the baseline."),
       {"`AlignItems` accepts `baseline` and its annotation never names it"}},
      {"the number 0 of FlexBasis", with("FlexBasis", "The starting size: `content`, or zero for nothing."),
       {"`FlexBasis` accepts `0` and its annotation never names it"}},
      {"mixed unions demand only their literal values", with("GridTrack", "A track: `auto`, a number or a length."),
       {}},
  };
  for (const auto& c : cases) EXPECT_EQ(lines(audit(catalog(), c.annotations)), c.problems) << c.what;
}

TEST(AnnotationAudit, RepeatedPathsAreAmbiguous) {
  // D.k is both a direct property and a property of the branch without a type. D.a is both a
  // property and the branch whose type is "a".
  auto odd = read_json(R"({"$defs": {"D": {"properties": {"a": {}, "k": {}},
      "oneOf": [{"properties": {"k": {}}}, {"properties": {"type": {"const": "a"}}}]}}})");
  ASSERT_TRUE(odd);
  // The node list keeps repeats, and the tagged branch comes before the untagged one although it
  // is second in the input.
  EXPECT_EQ(nodes(*odd), (Lines{"D", "D.a", "D.k", "D.a", "D.a.type", "D.k"}));
  // Thirty characters clear the stub limit, so only the ambiguity is left to report, once for each
  // repeated path.
  const Annotations all{{"D", std::string(30, 'x')}, {"D.a", std::string(30, 'x')},
                        {"D.k", std::string(30, 'x')}, {"D.a.type", std::string(30, 'x')}};
  EXPECT_EQ(lines(audit(*odd, all)), (Lines{"`D.a` addresses more than one key in the catalog",
                                            "`D.k` addresses more than one key in the catalog"}));
  EXPECT_EQ(anonymous_branches(*odd), (AnonymousCount{1, 1}));
}

TEST(AnnotationAudit, ParsesAMappingOfTexts) {
  auto parsed = parse("Link.url: \"The destination\"\nLink: plain words\n");
  ASSERT_TRUE(parsed) << parsed.error().text();
  EXPECT_EQ(*parsed, (Annotations{{"Link", "plain words"}, {"Link.url", "The destination"}}));
  // A value must be text, the top level must be a mapping, and an empty input is an error instead
  // of an empty map.
  EXPECT_FALSE(parse("Link: [a]\n"));
  EXPECT_FALSE(parse("- a\n"));
  EXPECT_FALSE(parse(""));
}

TEST(ClosedValues, Rules) {
  // Dereferences the parse result unchecked, so the texts passed in must be valid JSON.
  const auto def = [](const char* text) { return *read_json(text); };
  using closed::Literals;
  EXPECT_EQ(closed::literal_values(def(R"({"enum": ["a", 0, true, 1.5]})")), (Literals{"a", "0", "true", "1.5"}));
  // An empty enum is a closed set with no values, which differs from nullopt, where there is no
  // such set.
  EXPECT_EQ(closed::closed_values(def(R"({"enum": []})")), Literals{});
  // A null member spoils the enum; the `oneOf` is consulted instead.
  EXPECT_EQ(closed::literal_values(def(R"({"enum": ["a", null], "oneOf": [{"const": "b"}]})")), Literals{"b"});
  EXPECT_EQ(closed::branch_values(def(R"({"const": "a", "description": "x"})")), std::nullopt);
  EXPECT_EQ(closed::branch_values(def(R"({"enum": ["a", "b"], "type": "string"})")), (Literals{"a", "b"}));
  // One open branch is enough to make the whole union open; the next case closes it by giving both
  // branches literal values, joined in branch order.
  EXPECT_EQ(closed::closed_union(def(R"({"oneOf": [{"const": "a"}, {"type": "number"}]})")), std::nullopt);
  EXPECT_EQ(closed::closed_union(def(R"({"oneOf": [{"const": "a"}, {"enum": ["b"]}]})")), (Literals{"a", "b"}));
  // A reference is not followed, so it contributes no literals.
  EXPECT_EQ(closed::literal_values(def(R"({"oneOf": [{"$ref": "#/x"}]})")), std::nullopt);
  EXPECT_EQ(closed::literal(def("null")), std::nullopt);
}

}  // namespace
}  // namespace vornask::authoring::reference::annotations
