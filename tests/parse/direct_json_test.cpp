/*
 * Runs each text through parse_params, which may take the direct JSON route, and through
 * parse_params_yaml, then demands the same value or the same error from both. A separate call to
 * read_direct_json pins which texts the direct route accepts. A false in the table therefore means
 * only that the direct read declines: the escaped slash or the YAML flow text may still parse, as
 * long as both entry points agree on the outcome.
 */
#include "parse/direct_json.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/json/equal.hpp"
#include "platform/json/json.hpp"

namespace vornask::parse {
namespace {

struct DirectCase {
  std::string name;
  std::string text;
  bool direct;  // read directly, or left to the YAML reader
};

// Gives depth opening brackets followed by as many closing ones, so nested(2) is "[[]]" and the
// innermost array is empty.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Every text gives what the YAML reader alone gives, value or refusal; the
// direct read takes exactly the texts it is sure of.
TEST(DirectJson, AgreesWithTheYamlReader) {
  // YAML limits an implicit key to 1024 characters before its colon. At 1100 the key is past that
  // limit although the text is still good JSON.
  const std::string long_key(1100, 'k');
  const DirectCase cases[] = {
      {"object", R"({"a":1,"b":[true,false,null],"c":{},"d":[],"":""})", true},
      {"escapes", R"({"s":"q\"b\\n\nt\tb\bf\fr\r"})", true},
      {"unicode", "{\"u\":\"\\u00e9\\u4E2D \xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 \xEF\xBB\xBF\"}", true},
      {"numbers",
       "[-0,0,-0.0,1e5,1E+2,2.5e-3,18446744073709551615,18446744073709551616,-9223372036854775808,"
       "-9223372036854775809,1e400,-1e400,1e-400]",
       true},
      {"blank lines and spaces", "\n {\r\n  \"a\" : [ 1 , 2 ] ,\n  \"b\":\n {}\n}\n ", true},
      {"deep enough", nested(100), true},
      {"repeated key", R"({"a":1,"a":2})", false},
      {"same key spelt apart", R"({"a":1,"\u0061":2})", false},
      {"tab between tokens", "{\"a\":\t1}", false},
      {"colon on the next line", "{\"a\"\n:1}", false},
      {"key far from its colon", "{\"" + long_key + "\":1}", false},
      {"escaped slash", R"({"a":"\/"})", false},
      {"surrogate pair", R"({"a":"\ud83d\ude00"})", false},
      {"lone surrogate", R"({"a":"\ud83d"})", false},
      {"escaped NUL", R"({"a":"\u0000"})", false},
      {"next line", "{\"a\":\"x\xC2\x85y\"}", false},
      {"line separator", "{\"a\":\"x\xE2\x80\xA8y\"}", false},
      {"C1 control", "{\"a\":\"x\xC2\x80y\"}", false},
      {"delete", "{\"a\":\"x\x7Fy\"}", false},
      {"noncharacter", "{\"a\":\"x\xEF\xBF\xBFy\"}", false},
      {"malformed UTF-8", "{\"a\":\"x\xC3y\"}", false},
      {"too deep", nested(129), false},
      {"scalar document", R"("x")", false},
      {"leading zero", R"({"a":01})", false},
      {"trailing comma", R"({"a":1,})", false},
      {"trailing text", "{} x", false},
      {"comment", "{\"a\":1} # note", false},
      {"byte order mark", "\xEF\xBB\xBF{}", false},
      {"YAML flow", "{a: 1}", false},
      {"YAML block", "a: 1\n", false},
      {"empty", "", false},
      {"tagged", R"({"a": !money 5})", false},
      {"infinity", R"({"a": .inf})", false},
  };
  for (const DirectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked apart from the comparisons below, which would also hold if the direct read declined
    // every text.
    EXPECT_EQ(read_direct_json(c.text).has_value(), c.direct);
    const auto through_yaml = parse_params_yaml(c.text);
    const auto read = parse_params(c.text);
    // Has to be an ASSERT: with only one side holding a value, the code below would dereference an
    // empty result or ask a successful one for its error. A mismatch ends the whole test, so later
    // cases do not run.
    ASSERT_EQ(read.has_value(), through_yaml.has_value());
    if (read) {
      EXPECT_TRUE(platform::json::equal(*read, *through_yaml))
          << platform::json::write(*read) << " vs " << platform::json::write(*through_yaml);
      // Written text is compared as well as the trees, so two trees that count as equal must also
      // print alike.
      EXPECT_EQ(platform::json::write(*read), platform::json::write(*through_yaml));
    } else {
      EXPECT_EQ(read.error(), through_yaml.error()) << read.error().to_string();
    }
  }
}

}  // namespace
}  // namespace vornask::parse
