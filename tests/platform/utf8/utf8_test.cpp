#include "platform/utf8/utf8.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace utf8 = vornask::platform::utf8;

namespace {

// Decodes a whole text into (scalar, valid) pairs.
std::vector<std::pair<char32_t, bool>> decode_all(std::string_view s) {
  std::vector<std::pair<char32_t, bool>> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto d = utf8::decode_at(s, i);
    out.emplace_back(d.cp, d.valid);
    i += d.len;
  }
  return out;
}

TEST(Utf8, DecodesEachLength) {
  using V = std::vector<std::pair<char32_t, bool>>;
  EXPECT_EQ(decode_all("a\xC3\xA9\xE2\x80\xA6\xF0\x9F\x98\x80"),
            (V{{U'a', true}, {0xE9, true}, {0x2026, true}, {0x1F600, true}}));
  EXPECT_EQ(decode_all("\xF4\x8F\xBF\xBF"), (V{{0x10FFFF, true}}));
}

TEST(Utf8, MalformedSubpartsBecomeOneReplacementEach) {
  const char32_t r = utf8::replacement;
  using V = std::vector<std::pair<char32_t, bool>>;
  struct Case {
    std::string in;
    V out;
  };
  const Case cases[] = {
      {"\x80", {{r, false}}},                                      // lone continuation
      {"\xE2\x80", {{r, false}}},                                  // truncated
      {"\xE2\x80z", {{r, false}, {U'z', true}}},                   // cut short
      {"\xC0\x80", {{r, false}, {r, false}}},                      // overlong lead
      {"\xE0\x80\x80", {{r, false}, {r, false}, {r, false}}},      // overlong 3-byte
      {"\xED\xA0\x80", {{r, false}, {r, false}, {r, false}}},      // surrogate
      {"\xF4\x90\x80\x80", {{r, false}, {r, false}, {r, false}, {r, false}}},  // past U+10FFFF
      {"\xF0\x9F\x98", {{r, false}}},                              // truncated 4-byte
      {"\xFF", {{r, false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_all(c.in), c.out);
}

TEST(Utf8, AppendEncodesAndReplacesNonScalars) {
  std::string out;
  for (char32_t cp : {char32_t{0x41}, char32_t{0xE9}, char32_t{0x2026}, char32_t{0x1F600},
                      char32_t{0xD800}, char32_t{0x110000}}) {
    utf8::append(out, cp);
  }
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x80\xA6\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
}

// ASCII runs are skipped a word at a time: a sequence is checked wherever it
// falls, whole or cut by the end of the text.
TEST(Utf8, FirstInvalidFindsTheByteAtEveryOffset) {
  for (std::size_t before = 0; before < 20; ++before) {
    const std::string ascii(before, 'a');
    SCOPED_TRACE(before);
    EXPECT_EQ(utf8::first_invalid(ascii + "\xE4\xB8\xAD" + std::string(9, 'b')), std::nullopt);
    EXPECT_EQ(utf8::first_invalid(ascii + "\xFF" + std::string(9, 'b')), before);
    EXPECT_EQ(utf8::first_invalid(ascii + "\xC3\xA9" + std::string(9, 'b') + "\xC3"), before + 11);
    EXPECT_EQ(utf8::first_invalid(ascii + "\xED\xA0\x80"), before);  // a surrogate
  }
}

}  // namespace
