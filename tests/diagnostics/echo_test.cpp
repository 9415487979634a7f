/*
 * Checks how foreign text is made fit to show inside a message. sanitize drops control and bidi
 * characters and clips to a number of characters, sanitize_marked also adds an ellipsis when
 * visible text was cut, and Echo wraps the marked form with limits of 200, 80 or a given length.
 * Malformed UTF-8 is replaced, not refused.
 */
#include "diagnostics/echo.hpp"

#include "platform/utf8/utf8.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

using vornask::diagnostics::Echo;

const std::string mark = "\u2026";

// Repeats a whole string, since the std::string fill constructor repeats a single byte and could
// not build a run of multi-byte characters.
std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t k = 0; k < n; ++k) out += s;
  return out;
}

std::string ch(char32_t c) {
  std::string out;
  vornask::platform::utf8::append(out, c);
  return out;
}

TEST(Echo, DropsExactlyTheControlAndBidiCharacters) {
  std::string dropped_all;
  for (char32_t lo_hi[][2] = {{0x00, 0x1F}, {0x7F, 0x9F}, {0x202A, 0x202E}, {0x2066, 0x2069}, {0x200E, 0x200F},
                              {0x061C, 0x061C}};
       const auto& range : lo_hi) {
    for (char32_t c = range[0]; c <= range[1]; ++c) {
      EXPECT_TRUE(vornask::diagnostics::is_dropped(c)) << std::hex << static_cast<unsigned>(c);
      dropped_all += ch(c);
    }
  }
  EXPECT_EQ(vornask::diagnostics::sanitize(dropped_all, 1000), "");
  // Even a limit of 0 adds no mark here: dropped characters do not count as text that was cut.
  EXPECT_EQ(vornask::diagnostics::sanitize_marked(dropped_all, 0), "");
  EXPECT_EQ(vornask::diagnostics::sanitize_marked(dropped_all, 3), "");

  // Neighbours of the dropped ranges and look-alikes that stay.
  for (char32_t kept : {0x20, 0x7E, 0xA0, 0xAD, 0x061B, 0x061D, 0x200B, 0x200C, 0x200D, 0x2028, 0x2029,
                        0x202F, 0x2065, 0x206A, 0xFEFF}) {
    EXPECT_FALSE(vornask::diagnostics::is_dropped(kept)) << std::hex << static_cast<unsigned>(kept);
    EXPECT_EQ(vornask::diagnostics::sanitize(ch(kept), 1), ch(kept));
  }
}

TEST(Echo, ClipAndMark) {
  struct Case {
    std::string text;
    std::size_t n;
    std::string plain;
    std::string marked;
  };
  // The limit counts kept characters, and the mark comes on top of it. For ab, tab, cd with limit
  // 3, the tab is skipped, a, b and c fill the limit, and the remaining d causes the mark. Where
  // only dropped characters follow, as in abc with two newlines, nothing visible is lost and no
  // mark appears.
  const Case cases[] = {
      {"abcdef", 3, "abc", "abc" + mark},
      {"abc", 3, "abc", "abc"},
      {"abc\n\n", 3, "abc", "abc"},
      {"ab\tcd", 3, "abc", "abc" + mark},
      {"ab", 3, "ab", "ab"},
      {"", 3, "", ""},
      {"abc", 0, "", mark},
      {"\n", 0, "", ""},
      {"", 0, "", ""},
      {"a\u202Eb\u2066c\u2069d", 3, "abc", "abc" + mark},
      {"a\u202Eb\u2066c", 3, "abc", "abc"},
      // malformed bytes read as U+FFFD and count
      {"a\xFF" "b", 2, "a\uFFFD", "a\uFFFD" + mark},
      {"\xE3\x81", 5, "\uFFFD", "\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vornask::diagnostics::sanitize(c.text, c.n), c.plain) << c.text << " / " << c.n;
    EXPECT_EQ(vornask::diagnostics::sanitize_marked(c.text, c.n), c.marked) << c.text << " / " << c.n;
  }
}

TEST(Echo, CountsScalarValuesNotBytesOrGlyphs) {
  const std::string family = "\U0001F468\u200D\U0001F469";  // man, ZWJ, woman
  EXPECT_EQ(vornask::diagnostics::sanitize_marked(family, 3), family);
  // A cut may fall inside one visible glyph: two of the three scalar values remain, so the joiner
  // ends up right before the mark.
  EXPECT_EQ(vornask::diagnostics::sanitize_marked(family, 2), "\U0001F468\u200D" + mark);
  EXPECT_EQ(vornask::diagnostics::sanitize(family + "x", 1), "\U0001F468");
}

TEST(Echo, FixedLengths) {
  // One character but three bytes in UTF-8, so a limit counted in bytes would cut the
  // 200-character case below.
  const std::string kana = "\u3042";  // あ
  EXPECT_EQ(Echo::new_(repeat(kana, 201)).text(), repeat(kana, 200) + mark);
  EXPECT_EQ(Echo::new_(repeat(kana, 200)).text(), repeat(kana, 200));
  EXPECT_EQ(Echo::inline_(repeat("x", 81)).text(), repeat("x", 80) + mark);
  EXPECT_EQ(Echo::inline_(repeat("x", 80)).text(), repeat("x", 80));
  EXPECT_EQ(Echo::clipped_to("12345", 4).text(), "1234" + mark);

  const std::string long_text = repeat("y", 250);
  EXPECT_EQ(Echo(long_text).text(), repeat("y", 200) + mark);
  EXPECT_EQ(Echo(std::string_view(long_text)).text(), repeat("y", 200) + mark);
  EXPECT_EQ(Echo(std::string(long_text)).text(), repeat("y", 200) + mark);
  EXPECT_EQ(Echo("a\tb").text(), "ab");
}

TEST(Echo, PathWithInvalidBytesShowsReplacement) {
  const std::filesystem::path p("fonts/bad\xFF\xFEname.ttf");
  EXPECT_EQ(Echo(p).text(), "fonts/bad\uFFFD\uFFFDname.ttf");
  // The 150 repeats make 300 characters, and the limit of 200 leaves 100 of them.
  EXPECT_EQ(Echo(std::filesystem::path(repeat("d/", 150))).text(), repeat("d/", 100) + mark);
}

TEST(Echo, DisplayWritesTheTextOnly) {
  std::ostringstream os;
  os << "`" << Echo("va\x1b" "lue") << "`";
  EXPECT_EQ(os.str(), "`value`");
}

}  // namespace
