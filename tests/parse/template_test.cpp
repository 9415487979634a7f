/*
 * Feeds whole template texts to the parser and checks which failure comes out and where it is said
 * to be. The first tests fix the precedence of the checks: YAML syntax, then non-finite numbers,
 * then string keys, then nesting, then the typed reading. Most of the rest pin two styles of
 * location: a failure inside an item names the item, with the unknown key if there is one and no
 * position, while a failure elsewhere keeps the reader's path, line and column. The last test
 * reads back accepted formats and defaults.
 */
#include <gtest/gtest.h>

#include <string>

#include "parse/parse_template.hpp"

namespace vornask::parse {
namespace {


// If the text parses after all, the expectation has already recorded that, and a made-up YAML
// error is returned so the caller still has something to inspect.
CoreError refused(const std::string& text) {
  auto r = parse_template_checked(text);
  EXPECT_FALSE(r.has_value()) << text;
  return r ? CoreError::yaml("<parsed>") : r.error();
}

// Returns a copy, so the result outlives the error passed in, which is often a temporary. For
// another kind of error it records a failure and returns empty fields.
CoreError::Located located(const CoreError& e) {
  const auto* l = std::get_if<CoreError::Located>(&e.kind);
  EXPECT_NE(l, nullptr) << e.to_string();
  return l ? *l : CoreError::Located{"", "", std::nullopt, What::template_, 0, 0};
}

// Ends inside the body mapping with a line break. Text appended with four spaces therefore becomes
// a field of the body, while text without indentation becomes a new key at the root.
const std::string body = "sections:\n  body:\n    type: flow\n";

TEST(ParseTemplate, AcceptsAMinimalTemplateThroughTheForwardingEntry) {
  auto r = parse::parse_template(body + "    items:\n      - {type: text, text: hi}\n");
  ASSERT_TRUE(r.has_value()) << r.error().to_string();
  EXPECT_EQ(r->sections.body.items().size(), 1u);
}

TEST(ParseTemplate, GuardsRunInTheirFixedOrder) {
  // Several texts break more than one rule, and the expected sentence shows which check speaks
  // first: `1: .nan` has both a bad key and a bad number. The root is spelt as an empty path by
  // the key check but as `.` by the typed reader, which is why the first and the last located
  // cases differ.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"page: [\n", "<yaml>"},
      {"a: 1\na: 2\n", "<yaml>"},
      {body + "x: .nan\n", "template contains non-finite numbers (NaN/Infinity), which are not allowed"},
      {body + "? .inf\n: 1\n", "template contains non-finite numbers (NaN/Infinity), which are not allowed"},
      {body + "x: !tag -.inf\n", "template contains non-finite numbers (NaN/Infinity), which are not allowed"},
      // A non-finite number wins over a bad key; a bad key over deep nesting.
      {body + "1: .nan\n", "template contains non-finite numbers (NaN/Infinity), which are not allowed"},
      {body + "page:\n  1: x\n",
       "failed to parse template at `page`: mapping key `1` is not a string; every template key must be one "
       "(quote it if it is a name)"},
      {"1: x\n" + body,
       "failed to parse template at ``: mapping key `1` is not a string; every template key must be one (quote "
       "it if it is a name)"},
      {"page: {size: A4}\n", "failed to parse template at `.`: missing field `sections`"},
  };
  for (const auto& c : cases) {
    const std::string got = refused(c.text).to_string();
    // For syntax errors and repeated keys only the prefix is compared, since the rest is the YAML
    // reader's own wording.
    if (c.expected == "<yaml>") {
      EXPECT_TRUE(got.starts_with("failed to parse YAML/JSON: ")) << got;
    } else {
      EXPECT_EQ(got, c.expected) << c.text;
    }
  }
  // An integer too large for 64 bits is no reason to refuse.
  EXPECT_TRUE(parse_template_checked(body + "name: x\nversion: 123456789012345678901234567890\n").has_value());
}

// The innermost item is placed on one line after its dash, so callers pass it in flow form, such
// as {type: text, text: x}. With zero containers it would be a direct item of the body.
std::string nested(int containers, const std::string& innermost) {
  std::string text = body + "    items:\n";
  std::string indent = "      ";
  for (int i = 0; i < containers; ++i) {
    text += indent + "- type: container\n" + indent + "  items:\n";
    indent += "    ";
  }
  return text + indent + "- " + innermost + "\n";
}

TEST(ParseTemplate, NestingOfThirtyTwoContainersPasses) {
  // With the body's own list, 32 containers make 33 nested lists, which is the most that passes.
  // One more container gives the TooDeep error.
  EXPECT_TRUE(parse_template_checked(nested(32, "{type: text, text: x}")).has_value());
  const auto e = refused(nested(33, "{type: text, text: x}"));
  ASSERT_TRUE(std::holds_alternative<CoreError::TooDeep>(e.kind)) << e.to_string();
  // A bad key is reported before the nesting.
  EXPECT_TRUE(std::holds_alternative<CoreError::Located>(refused(nested(33, "{1: x}")).kind));
}

TEST(ParseTemplate, FailuresInsideItemsNameTheItemAndTheKey) {
  // The faulty entry is the third in the list of the second item, and indices count from zero,
  // hence items[1].items[2]. The two sound siblings before it make sure the index is counted and
  // not just zero.
  const std::string text = body +
                           "    items:\n"
                           "      - {type: text, text: a}\n"
                           "      - type: container\n"
                           "        items:\n"
                           "          - {type: text}\n"
                           "          - {type: text}\n"
                           "          - {type: text, colour: red}\n";
  const auto e = refused(text);
  const auto l = located(e);
  EXPECT_EQ(l.path.text(), "sections.body.items[1].items[2]");
  ASSERT_TRUE(l.key.has_value());
  EXPECT_EQ(l.key->text(), "colour");
  EXPECT_TRUE(l.detail.text().starts_with("unknown field `colour`, expected one of `id`, ")) << l.detail.text();
  // Zero stands for an unknown position. Lines and columns start at 1, so it cannot be confused
  // with a real one, and the diagnostic leaves the argument out.
  EXPECT_EQ(l.line, 0u);
  EXPECT_EQ(l.column, 0u);
  const auto d = e.to_diagnostic();
  EXPECT_EQ(d.path, "sections.body.items[1].items[2]");
  EXPECT_FALSE(d.args.contains("line"));
  EXPECT_EQ(d.args.at("key").render(), "colour");
}

TEST(ParseTemplate, FailuresOutsideItemsKeepTheReaderPathAndPosition) {
  const auto e = refused("page:\n  colour: red\n" + body);
  const auto l = located(e);
  EXPECT_EQ(l.path.text(), "page.colour");
  // No separate key is given here, because the reader's path already ends in it.
  EXPECT_FALSE(l.key.has_value());
  EXPECT_TRUE(l.detail.text().starts_with("unknown field `colour`, expected ")) << l.detail.text();
  EXPECT_EQ(l.line, 2u);
  EXPECT_GT(l.column, 0u);
}

TEST(ParseTemplate, LocalTagsInsideTheBodyAreFailuresOfTheBody) {
  // Outside any item the reader's own place stands: the body, at `sections`.
  const auto gap = located(refused(body + "    gap: !pt 5\n"));
  EXPECT_EQ(gap.path.text(), "sections.body");
  EXPECT_EQ(gap.detail.text(), "untagged and internally tagged enums do not support enum input");
  EXPECT_EQ(gap.line, 2u);
  EXPECT_EQ(gap.column, 3u);
  // Inside an item the locator names the item, not the tagged node.
  const auto item = located(refused(body + "    items:\n      - {type: text, style: {textAlign: !center ~}}\n"));
  EXPECT_EQ(item.path.text(), "sections.body.items[0]");
  EXPECT_FALSE(item.key.has_value());
  EXPECT_EQ(item.line, 0u);
}

TEST(ParseTemplate, ItemFaultsWithoutAnUnknownKeyCarryNoKey) {
  // Unquoted, 2024 is an integer in YAML, and the reader does not turn it into a string. The field
  // name itself is known, so there is no key to name and the diagnostic has no such argument.
  const auto e = refused(body + "    items:\n      - {type: text, text: 2024}\n");
  const auto l = located(e);
  EXPECT_EQ(l.path.text(), "sections.body.items[0]");
  EXPECT_FALSE(l.key.has_value());
  EXPECT_EQ(l.detail.text(), "invalid type: integer `2024`, expected a string");
  EXPECT_FALSE(e.to_diagnostic().args.contains("key"));
}

TEST(ParseTemplate, TheFirstFailingItemInDocumentOrderIsNamed) {
  // Both items are faulty, so the result depends on the order in which they are visited.
  const auto e = refused(body +
                         "    items:\n"
                         "      - {type: text, colour: red}\n"
                         "      - {type: text, size: 3}\n");
  EXPECT_EQ(located(e).path.text(), "sections.body.items[0]");
  EXPECT_EQ(located(e).key->text(), "colour");
}

TEST(ParseTemplate, FormatsAndDefaultsFailAtTheirEntry) {
  // The path goes as far as the reader can pin the fault down. A bad value or an unknown name is
  // reached itself, as in formats.invoiceDate.type, whereas a missing field is reported at the
  // entry that lacks it. When no form of FormatRef fits, the path stops at the entry as well, even
  // if only one field inside it is wrong.
  const struct {
    std::string text;
    std::string path;
    std::string detail_start;
  } cases[] = {
      {"formats: {invoiceDate: {type: number, pattern: x}}\n", "formats.invoiceDate.type",
       "unknown variant `number`, expected `date` or `datetime`"},
      {"formats: {invoiceDate: {type: date}}\n", "formats.invoiceDate", "missing field `pattern`"},
      {"defaults: {formats: {number: 2}}\n", "defaults.formats.number",
       "data did not match any variant of untagged enum FormatRef"},
      {"defaults: {formats: {date: {pattern: x, label: y}}}\n", "defaults.formats.date",
       "data did not match any variant of untagged enum FormatRef"},
      {"defaults: {formats: {text: long}}\n", "defaults.formats.text",
       "unknown field `text`, expected one of `date`, `datetime`, `number`, `currency`, `percentage`, `quantity`"},
  };
  for (const auto& c : cases) {
    // The body is added after the case text to supply the required sections, so the fault under
    // test is the only one.
    const auto e = refused(c.text + body);
    const auto l = located(e);
    EXPECT_EQ(l.path.text(), c.path) << c.text;
    EXPECT_TRUE(l.detail.text().starts_with(c.detail_start)) << l.detail.text();
    // None of these faults is inside an item, so the position survives.
    EXPECT_GT(l.line, 0u) << c.text;
  }
}

TEST(ParseTemplate, ReadsFormatsAndDefaults) {
  // Uses both forms of a default format, a name (long) and an inline pattern, and a null for
  // number, which must read the same as leaving it out. Style is omitted altogether and must stay
  // unset.
  auto r = parse_template_checked(
      "defaults: {locale: en-US, currency: USD, formats: {date: long, datetime: {pattern: 'yyyy/MM/dd'}, number: ~}}\n"
      "formats:\n  z: {type: date, pattern: 'yyyy'}\n  a: {type: datetime, pattern: 'HH:mm'}\n" +
      body);
  ASSERT_TRUE(r.has_value()) << r.error().to_string();
  EXPECT_EQ(r->defaults.locale, "en-US");
  EXPECT_FALSE(r->defaults.style.has_value());
  ASSERT_TRUE(r->defaults.formats.has_value());
  EXPECT_EQ(r->defaults.formats->date->value, (std::variant<std::string, model::InlineFormat>("long")));
  EXPECT_TRUE(std::holds_alternative<model::InlineFormat>(r->defaults.formats->datetime->value));
  EXPECT_FALSE(r->defaults.formats->number.has_value());
  ASSERT_EQ(r->formats.size(), 2u);
  // The text lists z before a, but iteration starts at a: the formats are kept in key order, not
  // in the order written.
  EXPECT_EQ(r->formats.begin()->first, "a");

  // With neither block present the template still parses, and both fields hold their default
  // values instead of being marked as missing.
  auto bare = parse_template_checked(body);
  ASSERT_TRUE(bare.has_value());
  EXPECT_TRUE(bare->formats.empty());
  EXPECT_EQ(bare->defaults, model::TemplateDefaults{});
}

}  // namespace
}  // namespace vornask::parse
