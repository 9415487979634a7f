/*
 * Checks how text with {name} and {name:format} placeholders is split, and how near misses are
 * treated. Malformed placeholders are no error: they stay in the literal text. One table serves
 * both parse_segments and for_each_key_in, so the two cannot drift apart on these inputs.
 * scan_suspect_keys then covers names that look like keys but contain non-ASCII letters or digits,
 * which the splitter leaves as text.
 */
#include "parse/interpolate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornask::parse {
namespace {

Segment lit(std::string text) { return Literal{std::move(text)}; }
// Without a format the field is nullopt, not an empty string. "{a:}" never becomes a key with an
// empty format, it stays literal.
Segment key(std::string name) { return Key{std::move(name), std::nullopt}; }
Segment key(std::string name, std::string format) { return Key{std::move(name), std::move(format)}; }

struct SegmentCase {
  std::string text;
  std::vector<Segment> expected;
};

TEST(ParseSegments, SplitsLiteralsAndKeys) {
  // A doubled opening brace yields one, but a doubled closing brace stays doubled, so "{{x}}"
  // becomes "{x}}". In "{a{b}" the second brace is taken as text along with the failed first one,
  // so b is no key. In "{a{{b}" a third brace is left to open one. Neighbouring pieces of text are
  // merged into a single literal.
  const std::vector<SegmentCase> cases = {
      {"", {}},
      {"Total: {amount:currency} JPY", {lit("Total: "), key("amount", "currency"), lit(" JPY")}},
      {"{{x}}", {lit("{x}}")}},
      {"}}", {lit("}}")}},
      {"{}", {lit("{}")}},
      {"{:f}", {lit("{:f}")}},
      {"{a:}", {lit("{a:}")}},
      {"{a:b:c}", {lit("{a:b:c}")}},
      {"x {name", {lit("x {name")}},
      {"end {", {lit("end {")}},
      {"{customer.name}", {key("customer.name")}},
      {"{a-b}", {lit("{a-b}")}},
      {"{a b}", {lit("{a b}")}},
      {"{a{b}", {lit("{a{b}")}},
      {"{a{{b}", {lit("{a{"), key("b")}},
      {"{d:long-form_2}", {key("d", "long-form_2")}},
      {"{名前}", {lit("{名前}")}},
      {"{a:é}", {lit("{a:é}")}},
      {"{a}{b}", {key("a"), key("b")}},
      {"a{{b}}{c:d}e{", {lit("a{b}}"), key("c", "d"), lit("e{")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_segments(c.text), c.expected) << c.text;
    // The key scan that skips the literals finds the same keys.
    std::vector<Segment> keys;
    // The callback receives views, so name and format are copied into strings before they are kept
    // for the comparison.
    for_each_key_in(c.text, [&](std::string_view name, std::optional<std::string_view> format) {
      keys.push_back(Key{std::string(name), format ? std::optional<std::string>(*format) : std::nullopt});
    });
    std::vector<Segment> expected_keys;
    for (const auto& s : c.expected)
      if (std::holds_alternative<Key>(s)) expected_keys.push_back(s);
    EXPECT_EQ(keys, expected_keys) << c.text;
  }
}

TEST(InterpolationName, AcceptsAsciiWordCharactersAndDots) {
  EXPECT_FALSE(is_valid_interpolation_name(""));
  EXPECT_TRUE(is_valid_interpolation_name("a.b_c9"));
  EXPECT_FALSE(is_valid_interpolation_name("a-b"));
  EXPECT_FALSE(is_valid_interpolation_name("名前"));
}

TEST(ScanSuspectKeys, ReportsNonAsciiLookalikesOnly) {
  using List = std::vector<std::string>;
  // A suspect is reported as written between its braces, format included, in order of appearance
  // and once for each occurrence.
  EXPECT_EQ(scan_suspect_keys("{顧客名} {品名:short} {ご住所.市区}"), (List{"顧客名", "品名:short", "ご住所.市区"}));
  // ASCII mistakes such as a hyphen or a space are not reported, and neither are keys that are
  // already valid.
  EXPECT_EQ(scan_suspect_keys("{a-b} {a b} {x.y} {x:long-form} { a }"), List{});
  EXPECT_EQ(scan_suspect_keys("{{顧客名}}"), List{});
  EXPECT_EQ(scan_suspect_keys("text {顧客名"), List{});
  EXPECT_EQ(scan_suspect_keys("{顧客 名}"), List{});
  EXPECT_EQ(scan_suspect_keys("{名}{名}"), (List{"名", "名"}));
  EXPECT_EQ(scan_suspect_keys("{}{名}"), List{"名"});
  // Digits of other scripts count too.
  EXPECT_EQ(scan_suspect_keys("{x١}"), List{"x١"});
}

TEST(ScanSuspectKeys, ExaminesAtMost64Characters) {
  // The limit counts characters, not bytes: each of these takes three bytes in UTF-8, so the
  // accepted name is 192 bytes long.
  std::string s64;
  for (int i = 0; i < 64; ++i) s64 += "名";
  EXPECT_EQ(scan_suspect_keys("{" + s64 + "}"), std::vector<std::string>{s64});
  // 65 characters are skipped silently, and scanning resumes after the "}".
  EXPECT_EQ(scan_suspect_keys("{" + s64 + "名} {品}"), std::vector<std::string>{"品"});
}

}  // namespace
}  // namespace vornask::parse
