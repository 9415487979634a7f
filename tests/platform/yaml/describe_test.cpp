// How found values and name lists appear in messages.
#include <gtest/gtest.h>

#include <limits>

#include "platform/yaml/yaml.hpp"

namespace y = vornask::platform::yaml;

TEST(YamlDescribe, FoundValues) {
  // C++ unescapes the literal first; YAML then turns its remaining escapes into a quote, a
  // backslash, a newline, a tab, U+0001 and U+0085.
  auto doc = y::parse("[~, true, 5, -5, 2.0, 0.5, 1e20, -0.0, 1.5e-7, .inf, -.inf, .nan, \"a\\\"b\\\\c\\n\\t\\x01\\u0085é\", [], {}, !t 1]");
  ASSERT_TRUE(doc) << doc.error().text();
  // Pairs with the document by position. Floats keep a fraction and are written without an
  // exponent, so 1.5e-7 becomes 0.00000015. Control characters are escaped, but é stays as it is.
  const char* expected[] = {
      "unit value",
      "boolean `true`",
      "integer `5`",
      "integer `-5`",
      "floating point `2.0`",
      "floating point `0.5`",
      "floating point `100000000000000000000.0`",
      "floating point `-0.0`",
      "floating point `0.00000015`",
      "floating point `inf`",
      "floating point `-inf`",
      "floating point `NaN`",
      "string \"a\\\"b\\\\c\\n\\t\\u{1}\\u{85}é\"",
      "sequence",
      "map",
      "enum",
  };
  const y::Node& r = doc->root();
  // Must stop the test on a mismatch, as the loop indexes expected by the document's size.
  ASSERT_EQ(r.size(), std::size(expected));
  for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(y::describe(r.element(i)), expected[i]) << i;
  // Passing false describes the value beneath the tag.
  EXPECT_EQ(y::describe(r.element(15), false), "integer `1`");
}

// The wording changes at one, two and three names.
TEST(YamlDescribe, NameLists) {
  const std::string_view names[] = {"a", "b", "c"};
  EXPECT_EQ(y::name_list(std::span(names, 1)), "`a`");
  EXPECT_EQ(y::name_list(std::span(names, 2)), "`a` or `b`");
  EXPECT_EQ(y::name_list(names), "one of `a`, `b`, `c`");
  EXPECT_EQ(y::unknown_variant("x", {}), "unknown variant `x`, there are no variants");
  EXPECT_EQ(y::unknown_variant("x", std::span(names, 2)), "unknown variant `x`, expected `a` or `b`");
  EXPECT_EQ(y::invalid_length(2, y::elements_in_sequence(1)), "invalid length 2, expected 1 element in sequence");
}
