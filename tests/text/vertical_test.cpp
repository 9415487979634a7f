#include <gtest/gtest.h>

#include <string>

#include "fixtures.hpp"
#include "text/vertical.hpp"

namespace vornask::text {
namespace {

using testing::faces;

constexpr double size = 10;
constexpr double column = 14;  // column width

std::vector<ArrangedGlyph> arrange(std::string_view text, const ShapeOptions& options = {},
                                   TextOrientation orientation = TextOrientation::mixed) {
  const std::vector<const FontFace*> chain{faces().cjk.get()};
  return arrange_vertical(chain, text, size, orientation, options, column);
}

// Where the renderers put a point of a glyph's own space (x right, y down
// from its origin): at the glyph's point, turned a quarter clockwise about
// the centre of its cell when rotated. The column's left edge and top are 0.
struct Point {
  double x, y;
};
Point on_page(const ArrangedGlyph& g, Point local) {
  const double px = g.x + local.x;
  const double py = g.y + g.dy + local.y;
  if (!g.rotated) return {px, py};
  const double cx = column / 2;
  const double m = g.y + g.advance / 2;
  return {-py + cx + m, px + m - cx};
}

TEST(ArrangeVertical, BracketsTakeTheirVerticalFormUpright) {
  const auto glyphs = arrange("「あ");
  ASSERT_EQ(glyphs.size(), 2u);
  const ArrangedGlyph& bracket = glyphs[0];
  EXPECT_FALSE(bracket.rotated);
  EXPECT_NE(bracket.gid, faces().cjk->nominal_glyph(U'「'));
  EXPECT_DOUBLE_EQ(bracket.advance, size);
  // The vertical origin is half an em left of the centre and 0.88 em down.
  EXPECT_DOUBLE_EQ(bracket.x, column / 2 - size / 2);
  EXPECT_DOUBLE_EQ(bracket.dy, 0.88 * size);
  EXPECT_EQ(bracket.scale, 1);
  EXPECT_DOUBLE_EQ(glyphs[1].y, size);
  EXPECT_EQ(glyphs[1].cluster_begin, 3u);
  EXPECT_EQ(glyphs[1].cluster_end, 6u);
}

TEST(ArrangeVertical, LatinIsTurnedAndCentredOnTheColumn) {
  const auto glyphs = arrange("あA");
  ASSERT_EQ(glyphs.size(), 2u);
  const ArrangedGlyph& a = glyphs[1];
  EXPECT_TRUE(a.rotated);
  EXPECT_EQ(a.gid, faces().cjk->nominal_glyph(U'A'));
  EXPECT_DOUBLE_EQ(a.y, size);
  const double s = faces().cjk->scale(size);
  EXPECT_DOUBLE_EQ(a.advance, faces().cjk->h_advance(a.gid) * s);
  // Its advance runs down its cell; its em box is centred on the column.
  const Point origin = on_page(a, {0, 0});
  const Point end = on_page(a, {a.advance, 0});
  EXPECT_NEAR(origin.y, a.y, 1e-9);
  EXPECT_NEAR(end.y, a.y + a.advance, 1e-9);
  const FaceMetrics& m = faces().cjk->metrics();
  const Point em_top = on_page(a, {0, -m.em_ascent * s});
  const Point em_bottom = on_page(a, {0, m.em_descent * s});
  EXPECT_NEAR(em_top.x + em_bottom.x, column, 1e-9);
  EXPECT_GT(em_top.x, em_bottom.x);  // the glyph's top faces right

  const auto upright = arrange("A", {}, TextOrientation::upright);
  ASSERT_EQ(upright.size(), 1u);
  EXPECT_FALSE(upright[0].rotated);
}

TEST(ArrangeVertical, EitherWayCharactersWithoutAVerticalFormAreTurned) {
  // The fullwidth semicolon may stand either way; this face has no vertical
  // form for it. The prolonged sound mark has one.
  const auto glyphs = arrange("；ー");
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_TRUE(glyphs[0].rotated);
  EXPECT_FALSE(glyphs[1].rotated);
  EXPECT_NE(glyphs[1].gid, faces().cjk->nominal_glyph(U'ー'));
}

TEST(ArrangeVertical, DigitsCombineIntoOneEmCell) {
  const auto glyphs = arrange("あ12い", ShapeOptions{.text_combine = TextCombine{TextCombine::Kind::digits, 2}});
  ASSERT_EQ(glyphs.size(), 4u);
  const ArrangedGlyph& one = glyphs[1];
  const ArrangedGlyph& two = glyphs[2];
  EXPECT_FALSE(one.rotated);
  EXPECT_DOUBLE_EQ(one.y, size);
  EXPECT_DOUBLE_EQ(two.y, size);
  EXPECT_DOUBLE_EQ(one.advance, size);
  EXPECT_EQ(two.advance, 0);
  EXPECT_DOUBLE_EQ(glyphs[3].y, 2 * size);
  // Scaled so both digits fit one em, and centred on the column.
  const double s = faces().cjk->scale(size);
  const double w = (faces().cjk->h_advance(one.gid) + faces().cjk->h_advance(two.gid)) * s;
  ASSERT_GT(w, size);
  EXPECT_DOUBLE_EQ(one.scale, size / w);
  EXPECT_DOUBLE_EQ(two.scale, one.scale);
  EXPECT_NEAR(one.x + two.x + faces().cjk->h_advance(two.gid) * s * two.scale, column, 1e-9);
  EXPECT_NEAR(one.x, (column - size) / 2, 1e-9);

  // Longer runs than the count are set by the orientation rule.
  const auto three = arrange("123", ShapeOptions{.text_combine = TextCombine{TextCombine::Kind::digits, 2}});
  ASSERT_EQ(three.size(), 3u);
  for (const ArrangedGlyph& g : three) EXPECT_TRUE(g.rotated);

  const auto all = arrange("2024年", ShapeOptions{.letter_spacing = 1,
                                                  .text_combine = TextCombine{TextCombine::Kind::all, 0}});
  double column_length = 0;
  for (const ArrangedGlyph& g : all) {
    EXPECT_EQ(g.y, 0);
    EXPECT_LT(g.scale, 1);
    column_length += g.advance;
  }
  EXPECT_DOUBLE_EQ(column_length, size + 1);
}

TEST(ArrangeVertical, LetterSpacingAndSpacingTrimActDownTheColumn) {
  const auto spaced = arrange("あいう", ShapeOptions{.letter_spacing = 2});
  ASSERT_EQ(spaced.size(), 3u);
  EXPECT_DOUBLE_EQ(spaced[2].y, 2 * (size + 2));
  const std::vector<const FontFace*> chain{faces().cjk.get()};
  EXPECT_DOUBLE_EQ(column_length(chain, "あいう", size, TextOrientation::mixed, ShapeOptions{.letter_spacing = 2}),
                   3 * (size + 2));

  const auto trimmed = arrange("」「", ShapeOptions{.spacing_trim = TextSpacingTrim::normal});
  ASSERT_EQ(trimmed.size(), 2u);
  EXPECT_DOUBLE_EQ(trimmed[0].advance, size / 2);
  EXPECT_DOUBLE_EQ(trimmed[1].y, size / 2);
  const auto at_start =
      arrange("「あ", ShapeOptions{.spacing_trim = TextSpacingTrim::trim_start, .line_start = true});
  EXPECT_DOUBLE_EQ(at_start[0].advance, size / 2);
  EXPECT_DOUBLE_EQ(at_start[0].dy, 0.88 * size - size / 2);
}

}  // namespace
}  // namespace vornask::text
