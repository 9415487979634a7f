/*
 * Pins the compact JSON output byte for byte: number layout, string escapes, key order and
 * appending. Numbers are checked both through number_text and through write, so the two must
 * agree.
 */
#include "platform/json/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace json = vornask::platform::json;

namespace {

struct NumberCase {
  double value;
  const char* text;
};

// Plain digits are used from 1e-5 up to, but not including, 1e16; outside that range the exponent
// form takes over. So 0.00001 stays plain while 0.000009 becomes 9e-6. Whole doubles keep ".0",
// negative zero keeps its sign, and infinities and NaN become null, as JSON has no form for them.
TEST(JsonNumber, LayoutByMagnitude) {
  const double inf = std::numeric_limits<double>::infinity();
  const NumberCase cases[] = {
      {64.0, "64.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.5, "0.5"},
      {10.5, "10.5"},
      {-3.0, "-3.0"},
      {1e15, "1000000000000000.0"},
      {9999999999999998.0, "9999999999999998.0"},
      {1e16, "1e+16"},
      {1.25e20, "1.25e+20"},
      {-1.25e20, "-1.25e+20"},
      {0.00001, "0.00001"},
      {0.000012345, "0.000012345"},
      {0.000009, "9e-6"},
      {1.5e-7, "1.5e-7"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {123.456, "123.456"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {inf, "null"},
      {-inf, "null"},
      {std::nan(""), "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json::number_text(c.value), c.text) << c.text;
    EXPECT_EQ(json::write(json::Value(c.value)), c.text) << c.text;
  }
}

TEST(JsonNumber, TextReadsBackToTheSameDouble) {
  // Values such as 2.0 / 3.0 need many digits; a text cut short would read back as a neighbouring
  // double.
  for (double d : {0.1, 2.0 / 3.0, 1e-5 * 3, 123456789.123, 1e22, 4.35e-12}) {
    EXPECT_EQ(std::stod(json::number_text(d)), d) << json::number_text(d);
  }
}

TEST(JsonString, Escapes) {
  struct Case {
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\0\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
      {"/ \x7f", "\"/ \x7f\""},
      {"— ± × 日本", "\"— ± × 日本\""},
      {"😀", "\"😀\""},
      // malformed UTF-8: a lone continuation, a truncated sequence, an
      // overlong form and an encoded surrogate each become U+FFFD
      {"a\x80z", "\"a\xEF\xBF\xBDz\""},
      {"a\xE3\x81", "\"a\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    std::string out;
    json::append_quoted(out, c.in);
    EXPECT_EQ(out, c.out) << c.out;
  }
}

TEST(JsonWrite, CompactWithKeysInByteOrder) {
  json::Object inner;
  inner["b"] = 2;
  // The largest 64-bit unsigned value fits neither int64_t nor a double exactly, so it must travel
  // as its own integer kind.
  inner["a"] = json::Array{nullptr, true, false, std::uint64_t{18446744073709551615u}, -7};
  json::Object root;
  root["z"] = "last";
  root["Z"] = 1.0;
  // Keys sort as unsigned bytes: 0xC3 comes after "z", where a signed comparison would put it
  // first.
  root["\xC3\xA9"] = std::string_view("non-ascii key sorts after ASCII");
  root["m"] = std::move(inner);
  root["e"] = json::Object{};
  root["l"] = json::Array{};
  EXPECT_EQ(json::write(root),
            R"({"Z":1.0,"e":{},"l":[],"m":{"a":[null,true,false,18446744073709551615,-7],"b":2},)"
            R"("z":"last","é":"non-ascii key sorts after ASCII"})");
}

TEST(JsonWrite, AppendsToExistingText) {
  std::string out = "x=";
  json::write_to(out, json::Value(json::Array{1.5, "s"}));
  EXPECT_EQ(out, R"(x=[1.5,"s"])");
}

}  // namespace
