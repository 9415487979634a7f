/*
 * Tests FontFace on real fonts taken from the shared fixtures: metrics, character coverage, glyph
 * outlines, and the refusal of bytes that are no usable font. The literal metrics are font units
 * of those particular files, so swapping a fixture font means working the numbers out again.
 * Outlines are checked against the extents HarfBuzz gives for the same glyph, after converting
 * units and flipping the y axis.
 */
#include <gtest/gtest.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "fixtures.hpp"
#include "text/font.hpp"

namespace vornask::text {
namespace {

using testing::faces;

// Starts inside out, with the minima at +infinity and the maxima at -infinity, so the first point
// sets all four sides: add(3, 4) gives x0 = x1 = 3 and y0 = y1 = 4. The initializers read x0,
// which therefore has to stay declared first.
struct Box {
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  void add(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
};

TEST(FontFace, MetricsComeFromTheTablesWithTheEmBoxOneEmTall) {
  const FaceMetrics& cjk = faces().cjk->metrics();
  EXPECT_EQ(cjk.units_per_em, 1000u);
  // BASE puts the ideographic baseline at -120.
  EXPECT_DOUBLE_EQ(cjk.em_ascent, 880);
  // The box reaches down to the ideographic baseline, 120 units, and the remaining 1000 - 120 =
  // 880 lie above.
  EXPECT_DOUBLE_EQ(cjk.em_descent, 120);
  EXPECT_TRUE(cjk.has_vertical_metrics);

  const FaceMetrics& latin = faces().latin->metrics();
  EXPECT_EQ(latin.units_per_em, 1000u);
  EXPECT_DOUBLE_EQ(latin.ascender, 1069);
  EXPECT_DOUBLE_EQ(latin.descender, 293);
  // No BASE and typo metrics taller than an em: scaled to one em.
  EXPECT_NEAR(latin.em_ascent, 1000.0 * 1069 / 1362, 1e-9);
  // 1069 + 293 = 1362 units shrink to 1000, about 784.9 above the baseline and 215.1 below.
  EXPECT_NEAR(latin.em_ascent + latin.em_descent, 1000, 1e-9);
  EXPECT_DOUBLE_EQ(latin.cap_height, 714);
  EXPECT_DOUBLE_EQ(latin.underline_offset, -100);
  EXPECT_DOUBLE_EQ(latin.underline_thickness, 50);
  EXPECT_DOUBLE_EQ(latin.strikeout_offset, 322);
  EXPECT_DOUBLE_EQ(latin.strikeout_thickness, 50);
  EXPECT_FALSE(latin.has_vertical_metrics);
  EXPECT_EQ(faces().latin->ascender(), 1069);
}

TEST(FontFace, CoverageFollowsTheCharacterMap) {
  EXPECT_TRUE(faces().latin->covers(U'A'));
  EXPECT_FALSE(faces().latin->covers(U'あ'));
  EXPECT_TRUE(faces().cjk->covers(U'あ'));
  EXPECT_EQ(faces().latin->nominal_glyph(U'あ'), 0u);
}

TEST(FontFace, TrueTypeOutlinesBecomeCubicsInsideTheGlyphBounds) {
  const FontFace& face = *faces().latin;
  for (char32_t c : {U'O', U'g', U'S'}) {
    const std::uint32_t gid = face.nominal_glyph(c);
    const auto path = face.glyph_path(gid, 20);
    ASSERT_TRUE(path.has_value());
    Box box;
    int curves = 0;
    for (const image::PathCmd& cmd : *path) {
      if (const auto* m = std::get_if<image::MoveTo>(&cmd)) box.add(m->x, m->y);
      if (const auto* l = std::get_if<image::LineTo>(&cmd)) box.add(l->x, l->y);
      if (const auto* k = std::get_if<image::CurveTo>(&cmd)) {
        ++curves;
        // Control points go into the box too, so a badly converted curve that bulges past the
        // glyph shows up as a box that is too large.
        box.add(k->x1, k->y1);
        box.add(k->x2, k->y2);
        box.add(k->x, k->y);
      }
    }
    EXPECT_GT(curves, 0);
    EXPECT_TRUE(std::holds_alternative<image::Close>(path->back()));
    // The glyph box, in points with y down: its extremes are on the outline.
    hb_glyph_extents_t ext{};
    ASSERT_TRUE(hb_font_get_glyph_extents(face.hb_font(), gid, &ext));
    const double s = face.scale(20);
    EXPECT_NEAR(box.x0, ext.x_bearing * s, 1e-6);
    EXPECT_NEAR(box.x1, (ext.x_bearing + ext.width) * s, 1e-6);
    // HarfBuzz has y pointing up and gives a negative height, so the negated bearing is the top. A
    // bearing of 700 with height -710 gives -700 * s and 10 * s.
    EXPECT_NEAR(box.y0, -ext.y_bearing * s, 1e-6);
    EXPECT_NEAR(box.y1, -(ext.y_bearing + ext.height) * s, 1e-6);
  }
}

TEST(FontFace, NoOutlineForBlankGlyphsBadSizesOrUnknownGlyphs) {
  const FontFace& face = *faces().latin;
  const std::uint32_t o = face.nominal_glyph(U'O');
  EXPECT_FALSE(face.glyph_path(face.nominal_glyph(U' '), 10).has_value());
  EXPECT_FALSE(face.glyph_path(o, 0).has_value());
  EXPECT_FALSE(face.glyph_path(o, -3).has_value());
  // NaN compares false with everything, so a bare `size <= 0` test would let it through.
  EXPECT_FALSE(face.glyph_path(o, std::nan("")).has_value());
  // Glyph ids start at 0, so the count itself is the first id past the end.
  EXPECT_FALSE(face.glyph_path(face.glyph_count(), 10).has_value());
  // CFF outlines are cubic already.
  EXPECT_TRUE(faces().cjk->glyph_path(faces().cjk->nominal_glyph(U'日'), 10).has_value());
}

TEST(FontFace, BytesThatHoldNoUsableFaceAreRefused) {
  const auto bytes = [](Bytes b) { return std::make_shared<const FontData>(std::move(b)); };
  EXPECT_EQ(FontFace::from_bytes({"x", "x"}, bytes({})), nullptr);
  EXPECT_EQ(FontFace::from_bytes({"x", "x"}, bytes(Bytes(4096, 0x41))), nullptr);
  // units per em patched out of range in head (offset 18 of the table).
  Bytes font = testing::read_bytes(testing::font_file(testing::latin_file));
  // The unpatched bytes must load first; otherwise the nulls below would prove nothing about the
  // patched field.
  const auto face = FontFace::from_bytes({"x", "x"}, bytes(font));
  ASSERT_NE(face, nullptr);
  const std::size_t head = testing::table_offset(*face, HB_TAG('h', 'e', 'a', 'd'));
  // One value on each side of the 16 to 16384 units that OpenType permits.
  for (std::uint16_t upem : {8, 20000}) {
    EXPECT_EQ(FontFace::from_bytes({"x", "x"}, bytes(testing::with_u16(font, head + 18, upem))), nullptr) << upem;
  }
}

}  // namespace
}  // namespace vornask::text
