/*
 * Tests the lowest layer of PDF output: numbers, strings, names, link addresses and compressed
 * streams, each appended to a string and compared with the exact characters expected. The writing
 * functions add to the end of their buffer, so the tests start from an empty string, or from a
 * known prefix for the compressor. The compressor's output is checked against zlib's one-call
 * function as the reference.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <limits>
#include <string>

#include "render_pdf/syntax.hpp"

namespace vornask::render::pdf {
namespace {

TEST(Syntax, NumbersArePlainDecimals) {
  struct Case {
    double v;
    int decimals;
    std::string_view text;
  };
  // PDF numbers have no exponent form, so 1e20 is written out in full. Rounding takes halves away
  // from zero (-1.5 to "-2"), trailing zeros of the fraction are dropped but 100 keeps its own, a
  // value that rounds to zero loses its minus sign, and NaN is written as 0.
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
  // Brackets and backslashes get a backslash, and control characters become three octal digits:
  // tab is 9, or 011, and newline is 10, or 012.
  const Case cases[] = {{"a)b(c\\d", "(a\\)b\\(c\\\\d)"}, {"tab\there\n", "(tab\\011here\\012)"}, {"", "()"}};
  for (const Case& c : cases) {
    std::string out;
    put_text_string(out, c.in);
    EXPECT_EQ(out, c.literal);
  }
  std::string hex;
  put_text_string(hex, "請求書 \xF0\x9F\x98\x80");
  // Text outside ASCII is written as UTF-16 in hex, opened by the byte order mark FEFF. The last
  // character lies above FFFF and takes the surrogate pair D83D DE00.
  EXPECT_EQ(hex, "<FEFF8ACB6C4266F80020D83DDE00>");
  std::string bad;
  put_utf16_hex(bad, "a\xFF");
  // The byte FF is not valid UTF-8 and becomes the replacement character FFFD. This function
  // writes no byte order mark.
  EXPECT_EQ(bad, "0061FFFD");
}

TEST(Syntax, UrisAreSevenBitWithSpacesAndHighBytesEncoded) {
  EXPECT_EQ(encode_uri("https://e.x/a)b(c\\d"), "https://e.x/a)b(c\\d");
  // Encoding works on the UTF-8 bytes, so one Japanese character turns into three escapes, while
  // the "?" and "=" of the query stay as they are.
  EXPECT_EQ(encode_uri("https://e.x/日 本?q=a b"), "https://e.x/%E6%97%A5%20%E6%9C%AC?q=a%20b");
  std::string name;
  put_name(name, "A B/(x)#");
  // The "#" must itself be escaped as #23, because it opens an escape within a name.
  EXPECT_EQ(name, "/A#20B#2F#28x#29#23");
}

// zlib's own one-call compression at a level: what a fresh stream writes.
std::string zlib_compressed(std::string_view in, int level) {
  // compressBound gives the largest size the result can have. compress2 then sets len to the size
  // it used, and the string is cut down to that.
  uLongf len = compressBound(static_cast<uLong>(in.size()));
  std::string out(len, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(in.data()),
                      static_cast<uLong>(in.size()), level),
            Z_OK);
  out.resize(len);
  return out;
}

TEST(Syntax, AReusedCompressorWritesWhatAFreshOneWrites) {
  std::string page;
  for (int i = 0; i < 4000; ++i) page += "BT /F1 9 Tf 1 0 0 -1 " + std::to_string(i * 7 % 541) + " 80 Tm [<0012>] TJ ET\n";
  const std::string other(70000, 'x');
  // Bytes that do not compress: the output outgrows several of the steps
  // it is written in.
  std::string noise(200000, '\0');
  // A fixed start value makes the noise the same on each run. It must not be zero, since shifting
  // and xoring zero yields zero for good.
  std::uint32_t x = 2463534242U;
  for (char& c : noise) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x);
  }
  // One compressor through streams of different sizes and levels, the empty
  // stream between them, each appended after what the buffer already holds.
  Deflater reused;
  const std::string_view prefix = "held ";
  for (int round = 0; round < 2; ++round) {
    // The levels go up and then back to 1, so a reused stream has to switch both ways. The second
    // round starts from a compressor that has already been through all of them.
    for (const int level : {1, 6, 9, 1}) {
      for (const std::string_view in : {std::string_view(page), std::string_view(), std::string_view(other),
                                        std::string_view(noise)}) {
        std::string out(prefix);
        reused.compress(in, level, out);
        ASSERT_TRUE(out.starts_with(prefix));
        EXPECT_EQ(out.substr(prefix.size()), zlib_compressed(in, level)) << level << " " << in.size();
      }
    }
  }
  std::string packed;
  Deflater().compress(page, 1, packed);
  EXPECT_LT(packed.size(), page.size() / 10);
}

}  // namespace
}  // namespace vornask::render::pdf
