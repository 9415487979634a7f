/*
 * Tests wrap_spans_hung, which cuts one or more text spans into lines no wider than a given width.
 * The helpers shape with a 10 pt fixture face and lines_of turns the resulting pieces back into
 * text with "|" between lines, so most expectations read as plain strings. Exact widths are
 * compared with run_width, and Thai break positions with ICU's own iterator. Pieces carry byte
 * offsets, so lines_of needs the same text that was wrapped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixtures.hpp"
#include "platform/icu/break_iterator.hpp"
#include "text/linebreak.hpp"
#include "text/shape.hpp"

namespace vornask::text {
namespace {

using testing::faces;

constexpr double em = 10;  // font size: CJK glyphs are one em wide

std::vector<const FontFace*> cjk_chain() { return {faces().cjk.get()}; }

// Wraps a single CJK span. `width` is in points, so callers multiply a width in ems by `em`.
std::vector<WrappedLine> wrap(std::string_view text, double width, LineBreak mode = LineBreak::normal,
                              HangingPunctuation hanging = HangingPunctuation::none) {
  static const std::vector<const FontFace*> chain = cjk_chain();
  const WrapSpan span{text, chain, em};
  return wrap_spans_hung({&span, 1}, width, hanging, WrapOptions{.mode = mode});
}

// One span in a single face, nothing hanging.
std::vector<WrappedLine> wrap_in(const FontFace& face, std::string_view text, double width) {
  const std::vector<const FontFace*> chain{&face};
  const WrapSpan span{text, chain, em};
  return wrap_spans_hung({&span, 1}, width, HangingPunctuation::none);
}

// The lines' texts joined by "|".
std::string lines_of(const std::vector<WrappedLine>& lines, std::span<const std::string_view> spans) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The bar goes between lines only, so an empty line shows up as two bars in a row.
    if (i > 0) out += "|";
    // Offsets are bytes within the piece's own span. Text that wrapping left out, such as line
    // breaks, belongs to no piece and so does not appear.
    for (const WrapPiece& p : lines[i].pieces) out += spans[p.span].substr(p.begin, p.end - p.begin);
  }
  return out;
}

// For one text: views it as an array of one, so each piece must have span index 0.
std::string lines_of(std::string_view text, const std::vector<WrappedLine>& lines) {
  return lines_of(lines, std::span<const std::string_view>(&text, 1));
}

// When the character after a full line may not start the next one, the break moves back. In あいう。えお
// at 3 em, あいう fills the line but 。 would come next, so う moves down with it and the second line
// is う。え, again 3 em.
TEST(WrapSpans, KinsokuPerMode) {
  struct Case {
    const char* text;
    double width_em;
    LineBreak mode;
    const char* lines;
  };
  const auto N = LineBreak::normal;
  const auto S = LineBreak::strict;
  const auto L = LineBreak::loose;
  const auto A = LineBreak::anywhere;
  for (const Case& c : {
           Case{"あいう。えお", 3, N, "あい|う。え|お"},  // 。 never starts a line
           Case{"あいう。えお", 3, S, "あい|う。え|お"},
           Case{"あいう。えお", 3, A, "あいう|。えお"},  // no kinsoku at all
           Case{"あいっう", 2, N, "あい|っう"},          // small kana may start a line
           Case{"あいっう", 2, S, "あ|いっ|う"},         // but not under strict
           Case{"あいー", 2, N, "あい|ー"},
           Case{"あいー", 2, S, "あ|いー"},
           Case{"あい々", 2, N, "あ|い々"},              // iteration marks only break under loose
           Case{"あい々", 2, L, "あい|々"},
           Case{"「あい」", 2, N, "「あ|い」"},          // opening marks never end a line
       }) {
    EXPECT_EQ(lines_of(c.text, wrap(c.text, c.width_em * em, c.mode)), c.lines)
        << c.text << " mode " << int(c.mode);
  }
}

// The text mixes LF, CRLF, an empty line and U+2028. CRLF counts as one break, and the final LF
// ends the sixth line without opening a seventh.
TEST(WrapSpans, LineBreakCharactersEndLinesInEveryMode) {
  for (LineBreak mode : {LineBreak::normal, LineBreak::anywhere}) {
    const std::string_view text = "あ\nい\r\nう\n\nえ\u2028お\n";
    const auto lines = wrap(text, 100 * em, mode);
    EXPECT_EQ(lines_of(text, lines), "あ|い|う||え|お");
    ASSERT_EQ(lines.size(), 6u);
    for (const WrappedLine& l : lines) EXPECT_TRUE(l.hard_break);
    EXPECT_TRUE(lines[3].pieces.empty());
  }
  // With no break character at its end, the last line is not a hard one.
  EXPECT_FALSE(wrap("あい", 100 * em).back().hard_break);
  EXPECT_TRUE(wrap("", 100 * em).empty());
}

TEST(WrapSpans, SpacesBeforeASoftBreakDoNotCount) {
  const std::vector<const FontFace*> chain{faces().latin.get()};
  const std::string_view text = "one two   three";
  const double one_two = run_width(chain, "one two", em, {});
  // The slack of 0.01 lets "one two" fit while leaving no room for the three spaces after it.
  const auto lines = wrap_in(*faces().latin, text, one_two + 0.01);
  EXPECT_EQ(lines_of(text, lines), "one two|three");
  EXPECT_DOUBLE_EQ(lines[0].width, one_two);
  // Bytes 7 to 9 are the spaces. They belong to neither line, and "three" starts at byte 10.
  EXPECT_EQ(lines[0].pieces[0].end, 7u);
}

TEST(WrapSpans, AWordWiderThanTheLineIsCutAtTheLastGraphemeThatFits) {
  const std::vector<const FontFace*> chain{faces().latin.get()};
  const std::string_view url = "https://example.com/averyveryverylongpathsegment";
  const double width = 60;
  const auto lines = wrap_in(*faces().latin, url, width);
  ASSERT_GT(lines.size(), 3u);
  // Earlier lines may end at a break opportunity in the URL's punctuation, well short of the
  // width, so the tight-fit check below applies from this word on.
  const std::size_t word = url.find("avery");
  std::string joined;
  int cuts = 0;
  for (const WrappedLine& l : lines) {
    ASSERT_EQ(l.pieces.size(), 1u);
    EXPECT_LE(l.width, width + 1e-9);
    const std::string_view part = url.substr(l.pieces[0].begin, l.pieces[0].end - l.pieces[0].begin);
    EXPECT_FALSE(part.empty());
    joined += part;
    // The last line is left out because no letter follows it to try.
    if (l.pieces[0].begin >= word && l.pieces[0].end < url.size()) {
      // Cut inside the word, where one more letter would not fit.
      ++cuts;
      // Adding one byte adds one letter here because the URL is ASCII.
      EXPECT_GT(run_width(chain, url.substr(l.pieces[0].begin, part.size() + 1), em, {}), width);
    }
  }
  // Nothing may be lost or repeated at a cut.
  EXPECT_EQ(joined, url);
  EXPECT_GE(cuts, 2);

  // With no room at all, each grapheme takes a line of its own.
  const std::string_view kana = "がぎ";  // each a base and a combining mark
  // Here the voicing mark U+3099 is a code point of its own, so a cut between code points would
  // part it from its kana.
  const std::string_view decomposed = "か\u3099き\u3099";
  // NaN has to be handled as no room: a test of the form `w > width` would be false for it and
  // nothing would ever be cut.
  for (double none : {0.0, -5.0, std::nan("")}) EXPECT_EQ(lines_of(kana, wrap(kana, none)), "が|ぎ") << none;
  EXPECT_EQ(lines_of(decomposed, wrap(decomposed, 0)), "か\u3099|き\u3099");
}

TEST(WrapSpans, ThaiBreaksBetweenWordsByDictionary) {
  const std::string_view text = "ภาษาไทยเป็นภาษาที่สวยงามและมีประวัติศาสตร์ยาวนาน";
  const double width = 80;
  const auto lines = wrap_in(*faces().thai, text, width);
  ASSERT_GE(lines.size(), 3u);
  // Every line fits and ends where ICU's Thai dictionary allows a break.
  auto breaks = platform::icu::BreakIterator::lines("th");
  breaks->set_text(text);
  std::string joined;
  for (const WrappedLine& l : lines) {
    EXPECT_LE(l.width, width + 1e-9);
    const auto end = static_cast<std::int32_t>(l.pieces.back().end);
    // at_or_after moves on to the next boundary unless `end` is one already, so getting `end` back
    // proves a break is allowed there.
    EXPECT_EQ(breaks->at_or_after(end), end);
    for (const WrapPiece& p : l.pieces) joined += text.substr(p.begin, p.end - p.begin);
  }
  EXPECT_EQ(joined, text);
}

// At 3 em, あいう fills the line and allow_end lets 。 stand outside it, giving a hang of 10 pt. With
// two commas after う, hanging one would leave the other to start the next line, so う、、 moves down
// whole.
TEST(WrapSpans, HangingPunctuationHangsExactlyOneCharacter) {
  struct Case {
    const char* text;
    double width_em;
    HangingPunctuation hanging;
    const char* lines;
    const char* first_line;
    double first_hang_em;
  };
  const auto none = HangingPunctuation::none;
  const auto allow = HangingPunctuation::allow_end;
  const auto force = HangingPunctuation::force_end;
  for (const Case& c : {
           Case{"あいう。え", 3, none, "あい|う。え", "あい", 0},
           Case{"あいう。え", 3, allow, "あいう。|え", "あいう。", 1},  // hangs past the end
           Case{"あいう。え", 3, force, "あいう。|え", "あいう。", 1},
           Case{"あいう、、え", 3, allow, "あい|う、、|え", "あい", 0},  // never two
           Case{"あい。え", 3, allow, "あい。|え", "あい。", 0},       // fits: nothing hangs
           Case{"あい。え", 3, force, "あい。|え", "あい。", 1},       // fits, yet left out of alignment
           Case{"あいうえ", 3, allow, "あいう|え", "あいう", 0},
       }) {
    const auto lines = wrap(c.text, c.width_em * em, LineBreak::normal, c.hanging);
    EXPECT_EQ(lines_of(c.text, lines), c.lines) << c.text << " " << int(c.hanging);
    // Widths are the shaped widths: this face kerns some kana before a stop.
    EXPECT_DOUBLE_EQ(lines[0].width, run_width(cjk_chain(), c.first_line, em, {})) << c.text << " " << int(c.hanging);
    // The hanging mark is counted in `width` as well, so a caller aligning the line has to take
    // `hang` off.
    EXPECT_DOUBLE_EQ(lines[0].hang, c.first_hang_em * em) << c.text << " " << int(c.hanging);
  }
}

TEST(WrapSpans, SpansShareLinesAndBreakOpportunities) {
  const std::vector<const FontFace*> cjk = cjk_chain();
  const std::vector<std::string_view> texts{"あい", "う。", "えおか"};
  const std::vector<WrapSpan> spans{{texts[0], cjk, em}, {texts[1], cjk, 2 * em}, {texts[2], cjk, em}};
  // The line holds 50 pt. あい takes 20 and う。 at double size about 40, so both move down, though う
  // alone would have fitted. え then fills the second line.
  const auto lines = wrap_spans_hung(spans, 5 * em, HangingPunctuation::none);
  // The large う。 (2 em each) cannot be split from its stop.
  EXPECT_EQ(lines_of(lines, texts), "あい|う。え|おか");
  ASSERT_EQ(lines[1].pieces.size(), 2u);
  EXPECT_EQ(lines[1].pieces[0].span, 1u);
  EXPECT_EQ(lines[1].pieces[1].span, 2u);
  const double big = run_width(cjk, texts[1], 2 * em, {});
  // A piece's x is measured from the start of its line, not from its span.
  EXPECT_DOUBLE_EQ(lines[1].pieces[1].x, big);
  EXPECT_DOUBLE_EQ(lines[1].width, big + em);

  // All on one line: each piece as wide as its span shaped alone.
  const auto one = wrap_spans_hung(spans, 100 * em, HangingPunctuation::none);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(one[0].pieces.size(), 3u);
  // Compared exactly: wrapping a span that stays whole must give the very same double as shaping
  // it alone.
  EXPECT_EQ(one[0].pieces[1].width, big);
  EXPECT_EQ(one[0].pieces[2].x, run_width(cjk, texts[0], em, {}) + big);
  EXPECT_EQ(one[0].pieces[2].end, texts[2].size());
}

TEST(WrapSpans, VerticalColumnsMeasureDownTheColumn) {
  const std::vector<const FontFace*> cjk = cjk_chain();
  const std::string_view text = "あい12うえ";
  const WrapSpan span{text, cjk, em, 0, TextCombine{TextCombine::Kind::digits, 2}};
  // In vertical mode the width argument is the column's length. The pair 12 is set as one cell of
  // 1 em, so あ, い and 12 fill the 3 em.
  const auto columns = wrap_spans_hung({&span, 1}, 3 * em, HangingPunctuation::none, WrapOptions{.vertical = true});
  EXPECT_EQ(lines_of(text, columns), "あい12|うえ");
  EXPECT_DOUBLE_EQ(columns[0].width, 3 * em);
}

}  // namespace
}  // namespace vornask::text
