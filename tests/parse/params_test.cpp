/*
 * Covers the two halves of parameter handling: parse_params turns JSON or YAML text into one JSON
 * value tree, and resolve_path looks up a dotted path in such a tree. The parsing tests mostly
 * compare the written JSON, which shows how non-string keys, tags and aliases are folded into a
 * form JSON can hold. Refusals are compared by their text.
 */
#include "parse/params.hpp"

#include <gtest/gtest.h>

namespace vornask::parse {
namespace {

using platform::json::Array;
using platform::json::Object;

TEST(ResolvePath, FollowsObjectMembersOnly) {
  const Value root = Object{
      {"customer", Object{{"name", "X"}}},
      {"lines", Array{Object{{"qty", 1}}}},
      {"", "empty key"},
      {"a", Object{{"", Object{{"b", true}}}}},
  };
  const Value* name = resolve_path(root, "customer.name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::get<std::string>(name->v), "X");
  const Value* customer = resolve_path(root, "customer");
  ASSERT_NE(customer, nullptr);
  EXPECT_TRUE(std::holds_alternative<Object>(customer->v));
  // A path fails with a null pointer as soon as a step meets something other than an object: here
  // a string, and next an array, which cannot be indexed with digits.
  EXPECT_EQ(resolve_path(root, "customer.name.first"), nullptr);
  EXPECT_EQ(resolve_path(root, "lines.0"), nullptr);
  // Member names are matched with their case.
  EXPECT_EQ(resolve_path(root, "Customer"), nullptr);
  // An empty path is one step with an empty name, so it finds the member called "" and not the
  // root itself.
  const Value* empty = resolve_path(root, "");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(std::get<std::string>(empty->v), "empty key");
  // a..b has an empty middle step.
  const Value* middle = resolve_path(root, "a..b");
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(std::get<bool>(middle->v), true);
  EXPECT_EQ(resolve_path(Value(Array{Value(1)}), "0"), nullptr);
}

// On a refusal the expectation records the error text and a default Value is returned, so the
// calling test can go on without touching an empty result.
Value parsed(const std::string& text) {
  auto r = parse_params(text);
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().to_string());
  return r ? std::move(*r) : Value();
}

// Text that parses gives "<ok>", which cannot match the start of a real refusal.
std::string refusal(const std::string& text) {
  auto r = parse_params(text);
  return r ? "<ok>" : r.error().to_string();
}

TEST(ParseParams, JsonAndYamlGiveTheSameTree) {
  const std::string json = R"({"a": 1, "b": [true, null, -2, 2.5, "x"], "c": {"d": "e"}})";
  const std::string yaml = "a: 1\nb:\n  - true\n  - ~\n  - -2\n  - 2.5\n  - x\nc: {d: e}\n";
  const Value from_json = parsed(json);
  EXPECT_EQ(platform::json::write(from_json), platform::json::write(parsed(yaml)));
  EXPECT_EQ(platform::json::write(from_json), R"({"a":1,"b":[true,null,-2,2.5,"x"],"c":{"d":"e"}})");
  // Integers keep their form; negative ones are signed.
  const auto& obj = std::get<Object>(from_json.v);
  EXPECT_TRUE(std::holds_alternative<std::uint64_t>(obj.at("a").v));
  EXPECT_TRUE(std::holds_alternative<std::int64_t>(std::get<Array>(obj.at("b").v)[2].v));
}

TEST(ParseParams, ConvertsKeysAndTags) {
  // In the case with 1 and "1" the two keys differ in YAML, one an integer and one a string, so
  // they are not refused as duplicates. Both become "1" in JSON, and the later value replaces the
  // earlier one. Two plain `a` keys, by contrast, are refused by the reader.
  const struct {
    std::string text;
    std::string json;  // or the refusal text
  } cases[] = {
      {"1: x", R"({"1":"x"})"},
      {"true: x", R"({"true":"x"})"},
      {"1.5: x", R"({"1.5":"x"})"},
      {"1: x\n\"1\": y", R"({"1":"y"})"},
      {"a: !money 5", R"({"a":{"!money":5}})"},
      // A verbatim tag gets the one leading "!" too; the value inside keeps its kind.
      {"a: !<money> 5", R"({"a":{"!money":5}})"},
      {"a: !<!money> [1]", R"({"a":{"!money":[1]}})"},
      {"a: !<tag:example.com,2024:pay> {b: x}", R"({"a":{"!tag:example.com,2024:pay":{"b":"x"}}})"},
      // Tags of the YAML namespace keep their meaning.
      {"a: !!str 5\nb: !<tag:yaml.org,2002:int> '7'", R"({"a":"5","b":7})"},
      {"!<k> a: 1", "failed to parse JSON: key must be a string"},
      {"? [1, 2]\n: x", "failed to parse JSON: key must be a string"},
      {"~: x", "failed to parse JSON: key must be a string"},
      {"a: .nan", "params contains non-finite numbers (NaN/Infinity), which are not allowed"},
      {"{.inf: 1}", "params contains non-finite numbers (NaN/Infinity), which are not allowed"},
      {"a: 1\na: 2", "<yaml>"},
      {"a: 1\n---\nb: 2", "<yaml>"},
      {"a: &x [1, 2]\nb: *x", R"({"a":[1,2],"b":[1,2]})"},
  };
  for (const auto& c : cases) {
    auto r = parse_params(c.text);
    const std::string got = r ? platform::json::write(*r) : r.error().to_string();
    // This marker stands for a refusal by the YAML reader. Only the prefix is checked, so the
    // reader's own wording is not fixed by this table.
    if (c.json == "<yaml>") {
      EXPECT_TRUE(got.starts_with("failed to parse YAML/JSON: ")) << c.text << " -> " << got;
    } else {
      EXPECT_EQ(got, c.json) << c.text;
    }
  }
}

TEST(ParseParams, AliasExpansionStaysUnderTheBudget) {
  // Each level doubles the expansion; the reader refuses long before memory does.
  std::string text = "a0: &a0 [x, x]\n";
  // a0 holds 2 leaves and each later level refers twice to the one before, so a39 would expand to
  // 2 to the power 40, over a million million, from a text of only forty lines.
  for (int i = 1; i < 40; ++i) {
    text += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [*a" + std::to_string(i - 1) + ", *a" +
            std::to_string(i - 1) + "]\n";
  }
  const std::string got = refusal(text);
  EXPECT_TRUE(got.starts_with("failed to parse YAML/JSON: ")) << got;
}

}  // namespace
}  // namespace vornask::parse
