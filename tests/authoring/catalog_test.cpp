// The committed reference catalog: its normal form, its shape and the
// counts the audits depend on.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "authoring/reference/annotations.hpp"
#include "authoring/reference/catalog.hpp"
#include "authoring/reference/closed.hpp"
#include "authoring/reference/pages.hpp"
#include "authoring/reference/vocabulary.hpp"

namespace vornask::authoring::reference {
namespace {

using Words = std::vector<std::string>;

// Pins the embedded reference catalog: its exact text, the names it defines, the literal values it
// accepts and the totals that the audits build on. Each catalog test parses its own copy and
// passes it through the library's walkers, and the last test covers the JSON reader and writer on
// small inputs. An intended change to the catalog therefore usually means updating several
// expectations here together. This helper needs a catalog with a "$defs" object, because it
// dereferences both lookups without checking.
const json::Object& defs(const json::Value& catalog) { return *as_object(member(catalog, "$defs")); }

TEST(ReferenceCatalog, IsInItsNormalForm) {
  const auto catalog = parsed_catalog();
  // Parsing and writing again must give the same bytes, so a hand edit that changes key order or
  // indentation fails even when the JSON means the same.
  EXPECT_EQ(write_indented(catalog), REFERENCE_CATALOG);
  EXPECT_TRUE(REFERENCE_CATALOG.ends_with("}\n"));
}

TEST(ReferenceCatalog, RootAndDefs) {
  const auto catalog = parsed_catalog();
  // Collected in iteration order, so the comparison fixes the order as well as the set; "$" sorts
  // before the letters.
  Words root;
  for (const auto& [key, value] : *as_object(&catalog)) root.push_back(key);
  EXPECT_EQ(root, (Words{"$defs", "$id", "$schema", "description", "properties", "title", "type"}));
  EXPECT_EQ(*as_string(member(catalog, "$schema")), "https://json-schema.org/draft/2020-12/schema");

  Words names;
  for (const auto& [name, def] : defs(catalog)) names.push_back(name);
  // The complete list in byte order. A new definition has to be added at its sorted place, for
  // example "RowSpec" after "RowConditionalStyle", because "C" comes before "S".
  const Words expected{
      "AlignItems",     "AnchorEdge",       "AnchorOffset",       "Band",           "Binding",
      "BindingScope",   "Body",             "BorderColor",        "BorderStyle",    "BorderStyleKind",
      "BorderWidth",    "BoxSpec",          "BoxType",            "BreakBefore",    "CharGridSpec",
      "Column",         "ColumnType",       "ContainerItem",      "Definitions",    "DocumentMeta",
      "EcLevel",        "EdgeMapRepr",      "EdgeSpec",           "EdgeValue",      "EmptyBehavior",
      "EnumEntry",      "EqualsValue",      "FlexBasis",          "FlexDirection",  "FontStyle",
      "FontWeight",     "FormatDefaults",   "FormatRef",          "FormatVariant",  "GridDirection",
      "GridSpec",       "GridTrack",        "HangingPunctuation", "HeaderGroup",    "ImageFit",
      "InlineFormat",   "Item",             "JustifyContent",     "KinsokuMode",    "LabeledEnumValue",
      "Length",         "LineBreak",        "LineStyle",          "Link",           "MarkBinding",
      "Markup",         "NamedFormat",      "NamedFormatKind",    "OptBox",         "Orientation",
      "Overflow",       "PageMargin",       "PageSize",           "PageSpec",       "PointSpec",
      "Repeat",         "RowConditionalStyle", "RowSpec",         "RubyPair",       "Schema",
      "SchemaType",     "Sections",         "Span",               "Style",          "TableHeaderSpec",
      "Template",       "TemplateDefaults", "TextAlign",          "TextCombineUpright", "TextDecoration",
      "TextMark",       "TextOrientation",  "TextOverflow",       "TextSpacingTrim", "TrackSpec",
      "Version",        "VerticalAlign",    "VisibleBinding",     "WritingMode"};
  EXPECT_EQ(names, expected);
}

TEST(ReferenceCatalog, DiscriminatedUnions) {
  const auto catalog = parsed_catalog();
  // Keeps just the tag of each branch, in the order the walker returns them.
  const auto tags = [&](const char* def) {
    Words out;
    for (const auto& [tag, branch] : annotations::branches(defs(catalog).at(def))) out.push_back(tag);
    return out;
  };
  // The tags are not alphabetical, and the vector comparison makes their order part of the
  // expectation.
  EXPECT_EQ(tags("Item"), (Words{"text", "rect", "line", "table", "page_number", "image", "container", "repeat",
                                 "repeat_flow", "qr_code", "list", "page_break", "char_grid", "ellipse", "checkbox"}));
  EXPECT_EQ(tags("Body"), (Words{"flow", "absolute"}));
}

TEST(ReferenceCatalog, ClosedValueSets) {
  const auto catalog = parsed_catalog();
  std::map<std::string, Words> found;
  for (const auto& [name, def] : defs(catalog)) {
    // Definitions without literal values are skipped, so the map holds only those for which the
    // rules found some.
    if (auto values = closed::literal_values(def)) found.emplace(name, std::move(*values));
  }
  // The values keep their own order, not a sorted one. "0" of FlexBasis is a number in the catalog
  // and appears here as text. GridTrack lists just "auto" although it also takes numbers and
  // lengths, since a mixed union yields only its literals. The two orders of "underline" and
  // "line_through" are separate values.
  const std::map<std::string, Words> expected{
      {"AlignItems", {"start", "center", "end", "stretch", "baseline"}},
      {"AnchorEdge", {"top", "right", "bottom", "left", "center"}},
      {"BindingScope", {"element", "document"}},
      {"BorderStyleKind", {"solid", "double", "dashed", "dotted"}},
      {"BoxType", {"flex", "grid"}},
      {"BreakBefore", {"auto", "page"}},
      {"ColumnType", {"text", "qr_code", "image"}},
      {"EcLevel", {"low", "medium", "quartile", "high"}},
      {"EdgeValue", {"auto"}},
      {"EmptyBehavior", {"collapse", "reserve"}},
      {"FlexBasis", {"content", "0"}},
      {"FlexDirection", {"column", "row"}},
      {"FontStyle", {"normal", "italic"}},
      {"FontWeight", {"normal", "bold"}},
      {"GridDirection", {"row", "column"}},
      {"GridTrack", {"auto"}},
      {"HangingPunctuation", {"none", "allow_end", "force_end"}},
      {"ImageFit", {"contain", "stretch", "cover", "none"}},
      {"JustifyContent", {"start", "center", "end", "space_between", "space_around", "space_evenly"}},
      {"KinsokuMode", {"school", "none"}},
      {"LineBreak", {"normal", "strict", "loose", "anywhere"}},
      {"Markup", {"aozora"}},
      {"NamedFormatKind", {"date", "datetime"}},
      {"Orientation", {"portrait", "landscape"}},
      {"Overflow", {"visible", "hidden"}},
      {"PageSize", {"A3", "A4", "A5", "B4", "B5", "Letter", "Legal", "Tabloid"}},
      {"Repeat", {"every_page", "first_page", "except_first_page", "last_page"}},
      {"SchemaType", {"string", "number", "integer", "boolean", "object", "array"}},
      {"TextAlign", {"left", "center", "right"}},
      {"TextCombineUpright", {"none", "all"}},
      {"TextDecoration", {"none", "underline", "line_through", "underline line_through", "line_through underline"}},
      {"TextOrientation", {"mixed", "upright"}},
      {"TextOverflow", {"visible", "shrink", "ellipsis", "clip"}},
      {"TextSpacingTrim", {"space_all", "normal", "trim_start"}},
      {"VerticalAlign", {"top", "middle", "bottom"}},
      {"WritingMode", {"horizontal_tb", "vertical_rl"}},
  };
  // Comparing whole maps works both ways: a definition that gains literal values fails the test
  // just as one that loses them does.
  EXPECT_EQ(found, expected);
}

TEST(ReferenceCatalog, NodesAndUnnamedBranches) {
  const auto catalog = parsed_catalog();
  const auto nodes = annotations::nodes(catalog);
  EXPECT_EQ(nodes.size(), 457u);
  // A set drops repeats, so an equal size proves that every path is distinct. The annotation audit
  // relies on this, because it reports a path that addresses more than one key.
  EXPECT_EQ(std::set<std::string>(nodes.begin(), nodes.end()).size(), 457u);
  EXPECT_EQ(annotations::anonymous_branches(catalog), (annotations::AnonymousCount{7, 20}));
}

TEST(ReferenceCatalog, VocabularyOfThisBuild) {
  const auto words = vocabulary::catalog_vocabulary(parsed_catalog());
  EXPECT_EQ(words.size(), 328u);
  // A sample across the sorts of word collected: a definition name, an accepted value, and words
  // used as keys.
  for (const char* word : {"OptBox", "stretch", "description", "additionalProperties"}) {
    EXPECT_TRUE(words.contains(word)) << word;
  }
  // This word is absent from the catalog's own vocabulary, yet the combined vocabulary below knows
  // it, so it must reach that one from another part of Known.
  EXPECT_FALSE(words.contains("text.mark"));

  const auto known = vocabulary::Known::of_this_build();
  EXPECT_EQ(known.codes.size(), 161u);
  EXPECT_EQ(known.capabilities.size(), 158u);
  // The wire words of the build are exactly the catalog's vocabulary, so a change to the catalog's
  // words changes both.
  EXPECT_EQ(known.wire_words, words);
  const auto vocabulary = pages::Vocabulary::of(known);
  for (const char* word : {"text.mark", "stretch", "OptBox", "page_overflow"}) {
    EXPECT_TRUE(vocabulary.knows(word)) << word;
  }
  // Guards against a lookup that accepts everything, which the loop above would not notice.
  EXPECT_FALSE(vocabulary.knows("made_up_word"));
}

TEST(JsonText, IndentedFormAndReading) {
  // The keys are given as b, a, c, d to show that writing sorts them, and the values cover
  // negative and fractional numbers, an escaped newline, null and empty containers.
  auto value = read_json(R"({"b": [1, -2, 0.5, "x\n"], "a": {}, "c": [], "d": {"e": null, "f": true}})");
  ASSERT_TRUE(value);
  // Empty containers stay on one line as {} and [], while filled ones put each entry on its own
  // line, two spaces deeper per level.
  EXPECT_EQ(write_indented(*value),
            "{\n  \"a\": {},\n  \"b\": [\n    1,\n    -2,\n    0.5,\n    \"x\\n\"\n  ],\n  \"c\": [],\n"
            "  \"d\": {\n    \"e\": null,\n    \"f\": true\n  }\n}\n");
  // A complete value followed by more text is refused, not read up to the first end.
  EXPECT_FALSE(read_json("{\"a\": 1} x"));
  // The 200 opening and 200 closing brackets match, so it is the depth of nesting that the reader
  // turns down here.
  EXPECT_FALSE(read_json(std::string(200, '[') + std::string(200, ']')));
}

}  // namespace
}  // namespace vornask::authoring::reference
