/*
 * Parses request texts and checks the fields read, the defaults and the exact refusal messages
 * with their line and column. Two helpers split the work: one expects a refusal and returns its
 * message, the other expects success and returns the request. Shape, value kinds, list sizes and
 * the scale are checked while parsing. Missing `params` and an unknown `assetMode` are not: they
 * pass the parser and are refused only when the accessors are called.
 */
#include "pipeline/request.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vornask::pipeline {
namespace {

std::string refusal(std::string_view text) {
  auto request = Request::parse(text);
  if (request) {
    // A wrongly accepted text is reported with its content, and the test goes on with an empty
    // message.
    ADD_FAILURE() << "accepted: " << text;
    return {};
  }
  return request.error().message;
}

Request accepted(std::string_view text) {
  auto request = Request::parse(text);
  if (!request) {
    ADD_FAILURE() << text << ": " << request.error().message;
    // The default request lets the test continue after the recorded failure, so later checks on it
    // may fail as well.
    return {};
  }
  return *request;
}

// Builds a JSON array of n equal strings: 0 gives `[]` and 2 gives `["x","x"]`.
std::string list_of(std::size_t n) {
  std::string s = "[";
  for (std::size_t i = 0; i < n; ++i) {
    s += i == 0 ? "\"x\"" : ",\"x\"";
  }
  return s + "]";
}

TEST(RequestParse, ReadsEveryKey) {
  Request r = accepted(R"({"template":"t","definitions":"d","params":"p","lang":"en-US",
    "fontDirs":["f1","f2"],"localeDirs":["l"],"assetsDir":"assets","assetMode":"open",
    "allowDynamicImage":["a"],"denyDynamicImage":["b","c"],"scale":1.5,"pageIndex":3})");
  EXPECT_EQ(r.template_, "t");
  EXPECT_EQ(r.definitions, "d");
  EXPECT_EQ(r.params, "p");
  EXPECT_EQ(r.lang, "en-US");
  ASSERT_EQ(r.fontDirs.size(), 2u);
  EXPECT_EQ(r.fontDirs[1], "f2");
  ASSERT_EQ(r.localeDirs.size(), 1u);
  EXPECT_EQ(r.assetsDir, std::filesystem::path("assets"));
  EXPECT_EQ(r.assetMode, "open");
  EXPECT_EQ(r.allowDynamicImage, std::vector<std::string>{"a"});
  EXPECT_EQ(r.denyDynamicImage, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(r.scale, 1.5);
  EXPECT_EQ(r.pageIndex, 3u);
}

TEST(RequestParse, AbsentAndNullKeysTakeTheirDefaults) {
  // `template` is the one required key, but it may be empty. For the optional scalar keys, null
  // means the same as leaving the key out; the list keys are absent in both texts because null is
  // refused for `fontDirs`.
  for (const char* text : {R"({"template":""})",
                           R"({"template":"","definitions":null,"params":null,"lang":null,"assetsDir":null,
                               "assetMode":null,"scale":null,"pageIndex":null})"}) {
    Request r = accepted(text);
    EXPECT_EQ(r.template_, "");
    EXPECT_FALSE(r.definitions || r.params || r.lang || r.assetsDir || r.assetMode || r.scale || r.pageIndex);
    EXPECT_TRUE(r.fontDirs.empty() && r.localeDirs.empty());
    EXPECT_TRUE(r.allowDynamicImage.empty() && r.denyDynamicImage.empty());
  }
  // JSON whitespace after the object is allowed, unlike other trailing characters.
  accepted("{\"template\":\"\"} \t\r\n ");
}

TEST(RequestParse, ArrayFormTakesTheKeysInOrder) {
  // The array may stop early: the five values fill `template` to `fontDirs`, and the null in third
  // place leaves `params` unset.
  Request r = accepted(R"(["t","d",null,"ja-JP",["f"]])");
  EXPECT_EQ(r.template_, "t");
  EXPECT_EQ(r.definitions, "d");
  EXPECT_FALSE(r.params);
  EXPECT_EQ(r.lang, "ja-JP");
  EXPECT_EQ(r.fontDirs.size(), 1u);
  // With twelve elements the last two are `scale` and `pageIndex`. The integer 2 is accepted for
  // the floating-point scale, and page index 0 is a set value, not an absent one.
  Request all = accepted(R"(["t",null,null,null,[],[],null,null,[],[],2,0])");
  EXPECT_EQ(all.scale, 2.0);
  EXPECT_EQ(all.pageIndex, 0u);
}

TEST(RequestParse, RefusesTheRecordShapeWithItsPlace) {
  const std::string keys =
      "one of `template`, `definitions`, `params`, `lang`, `fontDirs`, `localeDirs`, `assetsDir`, `assetMode`, "
      "`allowDynamicImage`, `denyDynamicImage`, `scale`, `pageIndex`";
  EXPECT_EQ(refusal("{}"), "missing field `template` at line 1 column 2");
  // A missing field is reported at the closing brace, the first point where it is certain: column
  // 14 here.
  EXPECT_EQ(refusal(R"({"params":"p"})"), "missing field `template` at line 1 column 14");
  // Key names are case-sensitive. The column is that of the key's closing quote: the brace is 1
  // and the quoted key fills 2 to 11.
  EXPECT_EQ(refusal(R"({"Template":""})"), "unknown field `Template`, expected " + keys + " at line 1 column 11");
  EXPECT_EQ(refusal("{\"template\":\"\",\n  \"x\": 1}"), "unknown field `x`, expected " + keys + " at line 2 column 5");
  // The second `template` key fills columns 17 to 26, so the repeat is refused at the key, before
  // its value matters.
  EXPECT_EQ(refusal(R"({"template":"a","template":"b"})"), "duplicate field `template` at line 1 column 26");
  EXPECT_EQ(refusal("[]"), "invalid length 0, expected struct Request with 12 elements at line 1 column 2");
  EXPECT_EQ(refusal(R"({"template":""} x)"), "trailing characters at line 1 column 17");
  EXPECT_EQ(refusal(R"({"template":""}{})"), "trailing characters at line 1 column 16");
  // A NUL byte after the object is a trailing character like any other.
  EXPECT_EQ(refusal(std::string("{\"template\":\"\"}\0garbage", 23)), "trailing characters at line 1 column 16");
  EXPECT_EQ(refusal(std::string("{\"template\":\"\"}\n\0", 17)), "trailing characters at line 2 column 1");
  // A thirteenth element is reported at its first character, column 53. In the next case two
  // spaces push it to 55, so whitespace is skipped before the position is taken.
  EXPECT_EQ(refusal(R"(["t",null,null,null,[],[],null,null,[],[],null,null,1])"),
            "trailing characters at line 1 column 53");
  EXPECT_EQ(refusal(R"(["t",null,null,null,[],[],null,null,[],[],null,null,  ["x"]])"),
            "trailing characters at line 1 column 55");
}

TEST(RequestParse, RefusesValuesOfTheWrongKind) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A scalar of the wrong kind is reported at its last character and a container at its opening
  // bracket. For `{"template":null}` the null fills columns 13 to 16, giving 16; for `"params":{}`
  // the brace at 25 is named. A page index of -1 is an integer with a bad value, while -0 is read
  // as the floating-point -0.0 and refused for its type.
  const Case cases[] = {
      {R"({"template":5})", "invalid type: integer `5`, expected a string at line 1 column 13"},
      {R"({"template":null})", "invalid type: null, expected a string at line 1 column 16"},
      {R"({"template":"","params":{}})", "invalid type: map, expected a string at line 1 column 25"},
      {R"({"template":"","lang":true})", "invalid type: boolean `true`, expected a string at line 1 column 26"},
      {R"({"template":"","fontDirs":null})", "invalid type: null, expected a sequence at line 1 column 30"},
      {R"({"template":"","fontDirs":"x"})", "invalid type: string \"x\", expected a sequence at line 1 column 29"},
      {R"({"template":"","localeDirs":[1]})", "invalid type: integer `1`, expected a string at line 1 column 30"},
      {R"({"template":"","denyDynamicImage":[["x"]]})", "invalid type: sequence, expected a string at line 1 column 36"},
      {R"({"template":"","scale":"2"})", "invalid type: string \"2\", expected f64 at line 1 column 26"},
      {R"({"template":"","pageIndex":-1})", "invalid value: integer `-1`, expected usize at line 1 column 29"},
      {R"({"template":"","pageIndex":1.5})", "invalid type: floating point `1.5`, expected usize at line 1 column 30"},
      {R"({"template":"","pageIndex":-0})", "invalid type: floating point `-0.0`, expected usize at line 1 column 29"},
      {R"("template")", "invalid type: string \"template\", expected struct Request at line 1 column 10"},
      {R"([5])", "invalid type: integer `5`, expected a string at line 1 column 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal(c.text), c.message) << c.text;
  }
}

TEST(RequestParse, SyntaxErrorsNameTheirPlace) {
  std::string m = refusal("{\"template\":\n  tru}");
  // Only the line is fixed, so the test does not depend on which column the reader picks inside
  // the broken literal.
  EXPECT_NE(m.find("at line 2 column"), std::string::npos) << m;
  EXPECT_FALSE(refusal("").empty());
}

TEST(RequestParse, CapsTheImageLists) {
  // The cap is inclusive and applies to each list separately, so two lists of 256 pass together.
  accepted(R"({"template":"","allowDynamicImage":)" + list_of(256) + R"(,"denyDynamicImage":)" + list_of(256) + "}");
  EXPECT_EQ(refusal(R"({"template":"","allowDynamicImage":)" + list_of(257) + "}"),
            "`allowDynamicImage` has 257 entries, over the 256-entry cap");
  EXPECT_EQ(refusal(R"({"template":"","denyDynamicImage":)" + list_of(300) + "}"),
            "`denyDynamicImage` has 300 entries, over the 256-entry cap");
  // Both lists are too long and `denyDynamicImage` stands first in the text, yet
  // `allowDynamicImage` is named. The caps are checked in a fixed order, not in the order the keys
  // arrive.
  EXPECT_EQ(refusal(R"({"template":"","denyDynamicImage":)" + list_of(300) + R"(,"allowDynamicImage":)" +
                    list_of(257) + "}"),
            "`allowDynamicImage` has 257 entries, over the 256-entry cap");
}

TEST(RequestParse, ScaleMustBeFiniteAndWithinRange) {
  // Zero is excluded, and negative zero compares equal to it. The tiny -1e-300 shows that the sign
  // counts however small the number is.
  for (const char* bad : {"0", "-0.0", "-0", "-1", "10.5", "-1e-300"}) {
    EXPECT_EQ(refusal(std::string(R"({"template":"","scale":)") + bad + "}"),
              "`scale` must be finite and within 0 < scale <= 10")
        << bad;
  }
  // A number too large for a double never becomes infinity: the reader refuses it.
  EXPECT_NE(refusal(R"({"template":"","scale":1e400})").find("number overflow"), std::string::npos);
  // The upper bound 10 is included. 5e-324 is the smallest positive double, so it must be read
  // without being rounded to zero.
  for (const char* good : {"10", "0.25", "5e-324", "1"}) {
    Request r = accepted(std::string(R"({"template":"","scale":)") + good + "}");
    ASSERT_TRUE(r.scale) << good;
    EXPECT_GT(*r.scale, 0.0);
  }
}

TEST(RequestAccessors, RequireParams) {
  EXPECT_EQ(accepted(R"({"template":"","params":"{}"})").require_params().value(), "{}");
  // The parser accepts a request without `params`; the error appears only here, when a caller
  // needs them.
  auto missing = accepted(R"({"template":""})").require_params();
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "`params` is required to lay out");
}

TEST(RequestAccessors, AssetPolicy) {
  Request r = accepted(R"({"template":"","allowDynamicImage":["logo"],"denyDynamicImage":["photo"]})");
  // With no `assetMode` the policy is open. The size and depth limits do not come from the
  // request; 8,388,608 bytes is 8 * 1024 * 1024.
  auto open = r.asset_policy();
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->bundled_only);
  EXPECT_EQ(open->allow, std::vector<std::string>{"logo"});
  EXPECT_EQ(open->deny, std::vector<std::string>{"photo"});
  EXPECT_EQ(open->max_bytes, 8'388'608u);
  EXPECT_EQ(open->max_pixels, 40'000'000u);
  EXPECT_EQ(open->svg_max_elements, 10'000u);
  EXPECT_EQ(open->svg_max_depth, 32u);

  r.assetMode = "open";
  EXPECT_FALSE(r.asset_policy()->bundled_only);
  r.assetMode = "bundled-only";
  EXPECT_TRUE(r.asset_policy()->bundled_only);
  // The match is exact, including case and the hyphen. An empty string is a set but unknown mode,
  // not an absent one.
  for (const char* bad : {"Open", "bundled_only", "BUNDLED-ONLY", ""}) {
    r.assetMode = bad;
    auto refused = r.asset_policy();
    ASSERT_FALSE(refused) << bad;
    EXPECT_EQ(refused.error().message, "`assetMode` must be \"open\" or \"bundled-only\"");
  }
}

}  // namespace
}  // namespace vornask::pipeline
