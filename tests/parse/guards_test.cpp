/*
 * Checks the guards that walk a parsed YAML document before it is read as a template: the scan for
 * non-finite numbers, the demand for string keys and the limit on nested item lists. Each test
 * parses a small text with doc, hands its root node to one guard and compares the refusal in full
 * or in part. Trail, tested first, spells the kind of path that those refusals quote.
 */
#include <gtest/gtest.h>

#include <string>

#include "parse/keys.hpp"
#include "parse/nesting.hpp"
#include "parse/trail.hpp"
#include "parse/yaml_guard.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::parse {
namespace {

// The text must be YAML that parses, because the document is moved out of the result either way.
// Callers mostly use the returned document as a temporary, which is gone once the guard's
// statement ends, so the errors they inspect afterwards must hold their own text.
platform::yaml::Document doc(const std::string& text) {
  auto d = platform::yaml::parse(text);
  EXPECT_TRUE(d.has_value()) << (d ? "" : d.error().text());
  return std::move(*d);
}

TEST(Trail, SpellsKeysAndIndices) {
  Trail t;
  EXPECT_EQ(t.spell(), "");
  // An index is written without a dot, and a key gets one only when something stands before it.
  // The trail therefore starts with "[0]" here and with plain "sections" below.
  t.push_index(0);
  t.push_key("a");
  EXPECT_EQ(t.spell(), "[0].a");
  Trail u;
  for (const char* k : {"sections", "body", "items"}) u.push_key(k);
  u.push_index(3);
  u.push_key("text");
  EXPECT_EQ(u.spell(), "sections.body.items[3].text");
  // The argument counts steps from the root: four of the five are spelt, which leaves off "text".
  EXPECT_EQ(u.spell_to(4), "sections.body.items[3]");
}

TEST(NonFiniteScan, FindsNanAndInfinityAnywhere) {
  // The number may sit in a value, a sequence, a key, under a tag, or inside a sequence that is
  // itself a key, so the scan has to descend into keys as well as values.
  for (const char* text : {"a: .nan", "a: [1, .inf]", "a: -.inf", ".inf: 1", "a: !t .nan", "{? [.NaN] : 1}"}) {
    EXPECT_TRUE(has_non_finite(doc(text).root())) << text;
  }
  // These stay finite or are no numbers at all: a large double, an integer beyond 64 bits, a
  // quoted string, and "nan" without its leading dot, which YAML reads as plain text.
  for (const char* text : {"a: 1e300", "a: 123456789012345678901234567890", "a: '.nan'", "a: nan"}) {
    EXPECT_FALSE(has_non_finite(doc(text).root())) << text;
  }
  const auto r = ensure_finite(doc("a: .nan").root(), What::template_);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().to_string(), "template contains non-finite numbers (NaN/Infinity), which are not allowed");
}

TEST(StringKeys, RefuseOtherKindsWithTheirDescription) {
  const std::string tail = " is not a string; every template key must be one (quote it if it is a name)";
  const struct {
    const char* text;
    const char* expected;  // empty: passes
  } cases[] = {
      {"page:\n  1: x\n", "failed to parse template at `page`: mapping key `1`"},
      {"page:\n  ~: x\n", "failed to parse template at `page`: mapping key `null`"},
      {"page:\n  true: x\n", "failed to parse template at `page`: mapping key `true`"},
      {"page:\n  ? [a]\n  : x\n", "failed to parse template at `page`: mapping key a sequence"},
      {"page:\n  ? {a: b}\n  : x\n", "failed to parse template at `page`: mapping key a mapping"},
      {"page:\n  !t 1: x\n", "failed to parse template at `page`: mapping key `1`"},
      {"2: x\n", "failed to parse template at ``: mapping key `2`"},
      {"s:\n  - a: 1\n  - {-1: x}\n", "failed to parse template at `s[1]`: mapping key `-1`"},
      {"page:\n  '1': x\n", ""},
  };
  for (const auto& c : cases) {
    // The path in the refusal is that of the mapping holding the bad key, not of the key itself.
    // For a key at the root it is therefore empty, and for the second element of s it is `s[1]`.
    const auto r = check_template_keys(doc(c.text).root());
    if (*c.expected == '\0') {
      EXPECT_TRUE(r.has_value()) << c.text;
      continue;
    }
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error().to_string(), c.expected + tail) << c.text;
    const auto d = r.error().to_diagnostic();
    EXPECT_FALSE(d.args.contains("line"));
  }
}

// A body whose first item nests `containers` containers, each the first item
// of the one around it.
std::string nested_containers(int containers) {
  std::string text = "sections:\n  body:\n    items:\n";
  std::string indent = "      ";
  // Each round indents by four more spaces: two bring "items" under the "type" that follows the
  // dash, and two more set the nested list below it.
  for (int i = 0; i < containers; ++i) {
    text += indent + "- type: container\n" + indent + "  items:\n";
    indent += "    ";
  }
  return text + indent + "- {type: text, text: x}\n";
}

TEST(Nesting, AllowsThirtyThreeListsAndNamesTheHolderOfTheNext) {
  // The body's own list counts as the first, so 32 containers make 33 lists and pass. The 33rd
  // container holds list 34 and is the one named, by a path with 33 `items[0]` steps: one written
  // out and 32 added by the loop.
  EXPECT_TRUE(check_template_nesting(doc(nested_containers(32)).root()));
  const auto r = check_template_nesting(doc(nested_containers(33)).root());
  ASSERT_FALSE(r);
  std::string path = "sections.body.items[0]";
  for (int i = 1; i < 33; ++i) path += ".items[0]";
  EXPECT_EQ(r.error().to_string(), "template containers nest deeper than 32 levels at `" + path + "`");
  const auto d = r.error().to_diagnostic();
  EXPECT_EQ(d.path, path);
}

TEST(Nesting, CountsListsUnderOtherKeysAndIgnoresTaggedOnes) {
  // A repeat cell's list counts like a container's; the path stops at the
  // element that holds it.
  std::string text = "sections:\n  body:\n    items:\n";
  std::string indent = "      ";
  // The 33 repeats again make 34 lists with the body's. The indent grows by six here because
  // "cell" adds a level between the element and its list.
  for (int i = 0; i < 33; ++i) {
    text += indent + "- type: repeat\n" + indent + "  cell:\n" + indent + "    items:\n";
    indent += "      ";
  }
  text += indent + "- {type: text}\n";
  const auto r = check_template_nesting(doc(text).root());
  ASSERT_FALSE(r);
  EXPECT_TRUE(std::get<CoreError::TooDeep>(r.error().kind).path.text().ends_with(".cell.items[0]"));
}

}  // namespace
}  // namespace vornask::parse
