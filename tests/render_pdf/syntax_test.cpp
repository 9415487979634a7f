#include <gtest/gtest.h>

#include <limits>

#include "render_pdf/syntax.hpp"

namespace vornask::render::pdf {
namespace {

TEST(Syntax, NumbersArePlainDecimals) {
  struct Case {
    double v;
    int decimals;
    std::string_view text;
  };
  const Case cases[] = {{0, 4, "0"},          {-0.0, 4, "0"},          {-0.00001, 4, "0"},      {12.5, 4, "12.5"},
                        {-3.25, 4, "-3.25"},  {0.0001, 4, "0.0001"},   {0.00005, 4, "0.0001"},  {1.23456789, 6, "1.234568"},
                        {1e20, 4, "100000000000000000000"}, {841.89, 4, "841.89"}, {7, 0, "7"},
                        {100, 2, "100"},      {1020.5, 4, "1020.5"},   {0.05, 2, "0.05"},       {-1.5, 0, "-2"},
                        {-0.0507, 3, "-0.051"}, {std::numeric_limits<double>::quiet_NaN(), 4, "0"}};
  for (const Case& c : cases) {
    std::string out;
    put_num(out, c.v, c.decimals);
    EXPECT_EQ(out, c.text) << c.v;
  }
}

TEST(Syntax, StringsCannotBreakOut) {
  struct Case {
    std::string_view in, literal;
  };
  const Case cases[] = {{"a)b(c\\d", "(a\\)b\\(c\\\\d)"}, {"tab\there\n", "(tab\\011here\\012)"}, {"", "()"}};
  for (const Case& c : cases) {
    std::string out;
    put_text_string(out, c.in);
    EXPECT_EQ(out, c.literal);
  }
  std::string hex;
  put_text_string(hex, "請求書 \xF0\x9F\x98\x80");
  EXPECT_EQ(hex, "<FEFF8ACB6C4266F80020D83DDE00>");
  std::string bad;
  put_utf16_hex(bad, "a\xFF");
  EXPECT_EQ(bad, "0061FFFD");
}

TEST(Syntax, UrisAreSevenBitWithSpacesAndHighBytesEncoded) {
  EXPECT_EQ(encode_uri("https://e.x/a)b(c\\d"), "https://e.x/a)b(c\\d");
  EXPECT_EQ(encode_uri("https://e.x/日 本?q=a b"), "https://e.x/%E6%97%A5%20%E6%9C%AC?q=a%20b");
  std::string name;
  put_name(name, "A B/(x)#");
  EXPECT_EQ(name, "/A#20B#2F#28x#29#23");
}

TEST(Syntax, AReusedCompressorWritesWhatAFreshOneWrites) {
  std::string page;
  for (int i = 0; i < 4000; ++i) page += "BT /F1 9 Tf 1 0 0 -1 " + std::to_string(i * 7 % 541) + " 80 Tm [<0012>] TJ ET\n";
  const std::string other(70000, 'x');
  std::string fresh_page, fresh_other;
  Deflater(1).compress(page, fresh_page);
  Deflater(1).compress(other, fresh_other);
  ASSERT_FALSE(fresh_page.empty());
  ASSERT_LT(fresh_page.size(), page.size());
  // One compressor and one buffer through streams of different sizes, the
  // empty stream between them.
  Deflater reused(1);
  std::string out;
  for (int round = 0; round < 2; ++round) {
    reused.compress(page, out);
    EXPECT_EQ(out, fresh_page);
    reused.compress("", out);
    std::string empty;
    Deflater(1).compress("", empty);
    EXPECT_EQ(out, empty);
    reused.compress(other, out);
    EXPECT_EQ(out, fresh_other);
  }
}

}  // namespace
}  // namespace vornask::render::pdf
