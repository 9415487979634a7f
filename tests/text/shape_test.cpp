#include <gtest/gtest.h>

#include <string>

#include "fixtures.hpp"
#include "text/shape.hpp"

namespace vornask::text {
namespace {

using testing::faces;

std::vector<const FontFace*> chain(std::initializer_list<const FontFace*> f) { return f; }

double width_of(const std::vector<ShapedGlyph>& glyphs) {
  double w = 0;
  for (const ShapedGlyph& g : glyphs) w += g.advance;
  return w;
}

TEST(ShapeRun, KerningNarrowsAVAndPenPositionsSumTheAdvances) {
  const auto c = chain({faces().latin.get()});
  const auto av = shape_run(c, "AV", 10, {});
  ASSERT_EQ(av.size(), 2u);
  const double apart = width_of(shape_run(c, "A", 10, {})) + width_of(shape_run(c, "V", 10, {}));
  EXPECT_NEAR(width_of(av), apart - 0.4, 1e-9);  // 599 against 639 units for A before V
  EXPECT_EQ(av[0].pen_x, 0);
  EXPECT_DOUBLE_EQ(av[1].pen_x, av[0].advance);
  EXPECT_EQ(av[0].cluster_begin, 0u);
  EXPECT_EQ(av[0].cluster_end, 1u);
  EXPECT_EQ(av[1].cluster_end, 2u);
}

TEST(ShapeRun, LetterSpacingFollowsEveryClusterAndTurnsLigaturesOff) {
  const auto c = chain({faces().latin.get()});
  const auto plain = shape_run(c, "office", 10, {});
  const auto spaced = shape_run(c, "office", 10, ShapeOptions{.letter_spacing = 1});
  EXPECT_LT(plain.size(), 6u);  // the ffi ligature
  ASSERT_EQ(spaced.size(), 6u);
  const auto unspaced_letters = shape_run(c, "office", 10, ShapeOptions{.letter_spacing = 1e-300});
  EXPECT_NEAR(width_of(spaced), width_of(unspaced_letters) + 6, 1e-9);
  for (std::size_t i = 0; i < spaced.size(); ++i) EXPECT_EQ(spaced[i].cluster_begin, i);
}

TEST(ShapeRun, ClustersGoToTheFirstFaceThatCoversThem) {
  const auto c = chain({faces().latin.get(), faces().cjk.get()});
  const std::string text = "Aあ日B";
  const auto glyphs = shape_run(c, text, 10, {});
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(glyphs[0].face, 0u);
  EXPECT_EQ(glyphs[1].face, 1u);
  EXPECT_EQ(glyphs[2].face, 1u);
  EXPECT_EQ(glyphs[3].face, 0u);
  EXPECT_EQ(glyphs[1].cluster_begin, 1u);
  EXPECT_EQ(glyphs[1].cluster_end, 4u);
  EXPECT_EQ(glyphs[3].cluster_begin, 7u);
  EXPECT_DOUBLE_EQ(glyphs[1].advance, 10);
  EXPECT_DOUBLE_EQ(glyphs[3].pen_x, glyphs[0].advance + 20);
  EXPECT_TRUE(missing_chars(c, text).empty());

  // A combining mark only the second face has takes its base along.
  const auto marked = shape_run(c, "xa\u3099", 10, {});
  ASSERT_EQ(marked.size(), 3u);
  EXPECT_EQ(marked[0].face, 0u);
  EXPECT_EQ(marked[1].face, 1u);
  EXPECT_EQ(marked[2].face, 1u);
  EXPECT_EQ(marked[2].cluster_begin, 1u);
}

TEST(ShapeRun, AnUncoveredCharacterIsTheFirstFacesNotdefAndReportedMissing) {
  const auto c = chain({faces().latin.get(), faces().cjk.get()});
  const std::string text = "aก\u200Dbกข";  // Thai in neither face, a joiner that does not count
  const auto glyphs = shape_run(c, text, 10, {});
  ASSERT_GE(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[1].gid, 0u);
  EXPECT_EQ(glyphs[1].face, 0u);
  EXPECT_EQ(missing_chars(c, text), (std::vector<char32_t>{U'ก', U'ข'}));
  // With the Thai face in the chain nothing is missing.
  const auto with_thai = chain({faces().latin.get(), faces().thai.get()});
  EXPECT_TRUE(missing_chars(with_thai, text).empty());
  EXPECT_EQ(shape_run(with_thai, text, 10, {})[1].face, 1u);
}

TEST(ShapeRun, SpacingTrimRemovesTheBlankHalvesOfAdjacentMarks) {
  const auto c = chain({faces().cjk.get()});
  struct Case {
    const char* text;
    TextSpacingTrim trim;
    bool line_start;
    double width_em;     // at 1 em = 10 pt
    double first_x_em;   // x offset of the first glyph
    double second_x_em;  // x offset of the second glyph
  };
  const auto N = TextSpacingTrim::normal;
  const auto S = TextSpacingTrim::trim_start;
  for (const Case& k : {
           Case{"」「", TextSpacingTrim::space_all, false, 2, 0, 0},
           Case{"」「", N, false, 1.5, 0, 0},    // the closing mark's trailing half
           Case{"「「", N, false, 1.5, 0, -0.5},  // the second opening mark's leading half
           Case{"。」", N, false, 1.5, 0, 0},
           Case{"「」", N, false, 2, 0, 0},      // no blank halves meet
           Case{"」」」", N, false, 2, 0, 0},
           Case{"「あ", N, true, 2, 0, 0},
           Case{"「あ", S, true, 1.5, -0.5, 0},   // an opening mark at the line start
           Case{"「あ", S, false, 2, 0, 0},
           Case{"あ」", S, true, 2, 0, 0},
       }) {
    const auto glyphs = shape_run(c, k.text, 10, ShapeOptions{.spacing_trim = k.trim, .line_start = k.line_start});
    EXPECT_NEAR(width_of(glyphs), k.width_em * 10, 1e-9) << k.text << " " << int(k.trim);
    EXPECT_NEAR(glyphs[0].x_offset, k.first_x_em * 10, 1e-9) << k.text;
    EXPECT_NEAR(glyphs[1].x_offset, k.second_x_em * 10, 1e-9) << k.text;
  }
}

// Runs are remembered per call on their first face; whatever was shaped
// before, and however many runs went by, a run comes out as a face that
// never shaped anything gives it.
TEST(ShapeRun, AnswersMatchAFreshFaceWhateverWasShapedBefore) {
  const auto busy_latin = testing::load_face(testing::latin_file, "latin");
  const auto busy_cjk = testing::load_face(testing::cjk_file, "cjk");
  const auto busy = chain({busy_latin.get(), busy_cjk.get()});
  const auto busy_alone = chain({busy_latin.get()});
  struct Case {
    std::string_view text;
    ShapeOptions options;
    bool with_fallback;
  };
  const auto S = TextSpacingTrim::trim_start;
  const Case cases[] = {
      {"AV office", {}, true},
      {"AV office", {.letter_spacing = 1}, true},
      {"A漢", {}, true},
      {"A漢", {}, false},  // the same text and first face, another chain
      {"「あ", {.spacing_trim = S, .line_start = true}, true},
      {"「あ", {.spacing_trim = S, .line_start = false}, true},
  };
  const auto shape_all = [&] {
    std::vector<std::vector<ShapedGlyph>> out;
    for (const Case& k : cases) out.push_back(shape_run(k.with_fallback ? busy : busy_alone, k.text, 10, k.options));
    return out;
  };
  const auto first = shape_all();
  // Enough other runs to push the first ones out of what is remembered.
  for (int i = 0; i < 4000; ++i) shape_run(busy, "row " + std::to_string(i) + " AV", 10, {});
  const auto later = shape_all();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto fresh_latin = testing::load_face(testing::latin_file, "latin");
    const auto fresh_cjk = testing::load_face(testing::cjk_file, "cjk");
    const auto fresh = cases[i].with_fallback ? chain({fresh_latin.get(), fresh_cjk.get()}) : chain({fresh_latin.get()});
    const auto expected = shape_run(fresh, cases[i].text, 10, cases[i].options);
    EXPECT_EQ(first[i], expected) << i;
    EXPECT_EQ(later[i], expected) << i;
    EXPECT_EQ(shape_run(cases[i].with_fallback ? busy : busy_alone, cases[i].text, 10, cases[i].options), expected)
        << i;
  }
}

}  // namespace
}  // namespace vornask::text
