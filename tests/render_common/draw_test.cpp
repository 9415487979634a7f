/*
 * Draws layout items onto a surface that only records, then compares the recorded calls, glyph
 * runs, transforms and paths with the expected ones. The `draw` helper supplies the shared test
 * fonts and, unless a test brings its own, an empty asset store; its result tells whether drawing
 * failed. Records accumulate on a surface, so tests that draw several items on one either clear
 * the calls or expect the combined list. Order in that list matters, since it shows which drawing
 * lies inside a transform, clip or opacity group.
 */
#include <gtest/gtest.h>

#include <memory>

#include "render_common/draw.hpp"
#include "render_common/fixtures.hpp"

namespace vornask::render {
namespace {

namespace lt = layout_tree;
using testing::RecordingSurface;
using testing::test_fonts;

// The static store outlives every call, so the returned reference can serve as a default argument.
const image::AssetStore& no_assets() {
  static const image::AssetStore store;
  return store;
}

// Font size 10 and line height 12 are fixed here, and the numbers expected below depend on them.
// No baseline is set, so a test that checks the vertical position either sets one or derives it
// from the face.
lt::TextBlock block(std::string font, std::vector<lt::TextLine> lines, bool vertical = false) {
  lt::TextBlock b;
  b.style.edit().font_id = std::move(font);
  b.style.edit().font_size = 10;
  b.style.edit().line_height = 12;
  b.lines = std::move(lines);
  if (vertical) b.style.edit().vertical = style::TextOrientation::mixed;
  return b;
}

std::expected<void, DrawError> draw(RecordingSurface& s, const lt::LayoutItem& item,
                                    const image::AssetStore& assets = no_assets()) {
  return draw_item(s, item, test_fonts(), assets, 0);
}

TEST(DrawText, UnknownFontsFailHorizontalTextEvenWithoutLines) {
  RecordingSurface s;
  // Horizontal text looks up the block's face before it comes to the lines, so the lookup fails
  // even with nothing to draw.
  EXPECT_EQ(draw(s, block("nope", {})).error(), DrawError(UnknownFont{"nope"}));
  EXPECT_TRUE(draw(s, block("nope", {}, true)).has_value());  // vertical: no lines, no lookup
  EXPECT_EQ(draw(s, block("nope", {{.text = "x"}}, true)).error(), DrawError(UnknownFont{"nope"}));
  // A run's own unknown face fails too; unknown fallbacks never do.
  lt::TextLine line{.text = "ab"};
  // The run names its own face, so the lookup fails although the block's `latin` is known.
  line.runs.push_back(lt::TextRun{.text = "ab", .font_id = "gone", .font_size = 10});
  EXPECT_EQ(draw(s, block("latin", {line})).error(), DrawError(UnknownFont{"gone"}));
  auto fallbacks = block("latin", {{.text = "ab"}});
  fallbacks.style.edit().fallback_ids = {"x", "y"};
  // The surface was used by the draws above; clearing it keeps the comparison to this one draw.
  s.calls.clear();
  EXPECT_TRUE(draw(s, fallbacks).has_value());
  EXPECT_EQ(s.calls, (std::vector<std::string>{"glyphs latin"}));
}

TEST(DrawText, AFaceChangeStartsANewGroupAtItsPenX) {
  // The first letter is covered by `latin`, the two kana come from the fallback `cjk`. That makes
  // two groups, the second with two glyphs.
  auto b = block("latin", {{.text = "Aあい", .x = 5, .y = 20, .width = 40}});
  b.style.edit().fallback_ids = {"cjk"};
  b.style.edit().baseline = 8;
  b.style.edit().color = {1, 0, 0};
  b.style.edit().opacity = 0.5F;
  RecordingSurface s;
  ASSERT_TRUE(draw(s, b).has_value());
  ASSERT_EQ(s.glyph_runs.size(), 2u);
  const auto& [latin, cjk] = std::pair(s.glyph_runs[0], s.glyph_runs[1]);
  EXPECT_EQ(latin.face_id, "latin");
  EXPECT_EQ(cjk.face_id, "cjk");
  EXPECT_EQ(cjk.glyphs.size(), 2u);
  EXPECT_DOUBLE_EQ(latin.x, 5);
  // The group starts at the line's x plus the pen position of its first glyph. That position
  // equals the advance of the letter before it, so no gap or overlap arises at the change of face.
  EXPECT_DOUBLE_EQ(cjk.x, 5 + cjk.glyphs[0].pen_x);
  EXPECT_DOUBLE_EQ(cjk.glyphs[0].pen_x, latin.glyphs[0].advance);
  // Line y 20 plus the block's baseline 8; the fallback face does not bring in a baseline of its
  // own.
  EXPECT_DOUBLE_EQ(cjk.y, 28);
  EXPECT_EQ(cjk.fill, (Paint{{1, 0, 0}, 0.5F}));
  EXPECT_FALSE(cjk.bold);
}

TEST(DrawText, BaselineFromTheFaceWhenTheBlockGivesNone) {
  const auto b = block("latin", {{.text = "A", .y = 100}});
  RecordingSurface s;
  ASSERT_TRUE(draw(s, b).has_value());
  const text::FontFace& face = *test_fonts().get("latin");
  // The ascender is scaled from font units to size 10. With 800 of 1000 units, for example, the
  // baseline would lie 8 below the line's top, at 108.
  EXPECT_DOUBLE_EQ(s.glyph_runs.at(0).y, 100 + double(face.ascender()) / face.units_per_em() * 10);
}

TEST(DrawText, ItalicShearsGlyphsOnlyAndBoldStrokes) {
  lt::TextLine line{.text = "Ab", .y = 10, .width = 20};
  line.runs.push_back(lt::TextRun{.text = "Ab", .width = 20, .font_id = "latin", .font_size = 10,
                                  .synthetic_bold = true, .synthetic_italic = true,
                                  .decorations = {{.offset = 9, .thickness = 1}}});
  auto b = block("latin", {line});
  b.style.edit().baseline = 8;
  RecordingSurface s;
  ASSERT_TRUE(draw(s, b).has_value());
  // The transform is popped before the decoration is filled, so only the glyphs lean.
  EXPECT_EQ(s.calls, (std::vector<std::string>{"transform", "glyphs latin", "pop", "path fill"}));
  // 18 is line y 10 plus baseline 8: the shear is taken about the baseline, which keeps the feet
  // of the letters in place.
  EXPECT_EQ(s.transforms.at(0), italic_shear(18));
  EXPECT_TRUE(s.glyph_runs.at(0).bold);
  EXPECT_EQ(s.paths.back().points.at(0), (Point{0, 19}));  // decoration at line y + offset
  // An empty run draws nothing, not even its decorations.
  line.runs[0].text.clear();
  RecordingSurface empty;
  ASSERT_TRUE(draw(empty, block("latin", {line})).has_value());
  EXPECT_TRUE(empty.calls.empty());
}

TEST(DrawText, VerticalGlyphsOneByOneAndRotationAboutTheirCell) {
  lt::TextLine column{.text = "あAB", .x = 100, .y = 50, .width = 30};
  auto b = block("cjk", {column}, true);
  b.style.edit().decorations = {{.offset = 11, .thickness = 1}};
  RecordingSurface s;
  ASSERT_TRUE(draw(s, b).has_value());
  ASSERT_EQ(s.glyph_runs.size(), 3u);
  EXPECT_EQ(s.calls.back(), "path fill");  // the decoration, after the glyphs
  for (const auto& run : s.glyph_runs) {
    EXPECT_EQ(run.glyphs.size(), 1u);
    EXPECT_FALSE(run.bold);
  }
  // The Latin letters go sideways; each turns about the centre of its own cell.
  const auto arranged = text::arrange_vertical(std::vector<const text::FontFace*>{test_fonts().get("cjk")}, "あAB", 10,
                                               style::TextOrientation::mixed, {.line_start = true}, 12);
  ASSERT_EQ(arranged.size(), 3u);
  ASSERT_TRUE(arranged[1].rotated);
  const auto m = vertical_glyph_transform(arranged[1], 100, 12, 50);
  ASSERT_TRUE(m);
  // The cell is 12 wide from x 100, so its centre is at 106; downwards it is half the advance
  // below the glyph's start.
  const double cx = 106, cy = 50 + arranged[1].y + arranged[1].advance / 2;
  // A rotation leaves its centre where it is, so mapping that point through the matrix must return
  // the same point. The tolerance absorbs rounding.
  EXPECT_NEAR(m->a * cx + m->c * cy + m->e, cx, 1e-3);
  EXPECT_NEAR(m->b * cx + m->d * cy + m->f, cy, 1e-3);
  // An upright glyph at full scale needs no matrix, and the empty result says so.
  EXPECT_FALSE(vertical_glyph_transform(arranged[0], 100, 12, 50));
  text::ArrangedGlyph scaled = arranged[0];
  scaled.scale = 0.5;
  const auto sm = vertical_glyph_transform(scaled, 100, 12, 50);
  ASSERT_TRUE(sm);
  const double px = 100 + scaled.x, py = 50 + scaled.y + scaled.dy;
  EXPECT_NEAR(sm->a * px + sm->e, px, 1e-3);  // p stays put
  EXPECT_NEAR(sm->d * py + sm->f, py, 1e-3);
}

TEST(DrawShapes, PaintSettingsPerKind) {
  RecordingSurface s;
  // A stroke width of zero still counts as a stroke, and without a fill no fill call is made. The
  // line below has zero width as well, which accounts for the two recorded strokes.
  lt::RectShape rect{.w = 10, .h = 10, .stroke = lt::Color{0, 0, 0}, .stroke_width = 0, .fill = std::nullopt};
  ASSERT_TRUE(draw(s, rect).has_value());
  lt::LineShape line{.x2 = 10, .width = 0};
  ASSERT_TRUE(draw(s, line).has_value());
  lt::PathShape path{.cmds = {image::MoveTo{0, 0}}, .fill = lt::Color{1, 1, 1}};  // refused: one point
  ASSERT_TRUE(draw(s, path).has_value());
  EXPECT_EQ(s.calls, (std::vector<std::string>{"path stroke", "path stroke"}));
}

TEST(DrawClips, SixtyFourNestLevelsAndDeeperIsDropped) {
  const auto nest = [](int levels) {
    lt::LayoutItem inner = lt::RectShape{.w = 1, .h = 1, .fill = lt::Color{1, 0, 0}};
    // Wraps from the inside out, so the rectangle ends up behind exactly `levels` clips.
    for (int i = 0; i < levels; ++i) inner = lt::ClipShape{.w = 5, .h = 5, .items = {inner}};
    return inner;
  };
  RecordingSurface s64;
  ASSERT_TRUE(draw(s64, nest(64)).has_value());
  EXPECT_EQ(s64.max_depth, 64);
  EXPECT_EQ(std::count(s64.calls.begin(), s64.calls.end(), "path fill"), 1);
  RecordingSurface s65;
  // Dropping the content is not an error. The final depth of zero shows that pushes and pops still
  // balance.
  ASSERT_TRUE(draw(s65, nest(65)).has_value());
  EXPECT_EQ(s65.max_depth, 64);
  EXPECT_EQ(std::count(s65.calls.begin(), s65.calls.end(), "path fill"), 0);
  EXPECT_EQ(s65.depth, 0);
  RecordingSurface flat;
  // A clip without width has no area, so neither the clip nor the rectangle in it reaches the
  // surface.
  ASSERT_TRUE(draw(flat, lt::ClipShape{.w = 0, .h = 5, .items = {nest(0)}}).has_value());
  EXPECT_TRUE(flat.calls.empty());
}

TEST(DrawImages, UnknownKeysFailBeforeTheBoxTestAndSvgGroupsItsPaths) {
  image::AssetStore::Builder builder;
  image::SvgAsset svg{.paths = {}, .width = 20, .height = 10};
  const image::PathCmd square[] = {image::MoveTo{0, 0}, image::LineTo{5, 0}, image::LineTo{5, 5}};
  for (int i = 0; i < 2; ++i) svg.paths.push_back({{std::begin(square), std::end(square)}, image::SolidPaint{1, 0, 0}, {}, 0});
  builder.add("svg", std::make_shared<const image::Asset>(image::Asset{svg}));
  builder.add("png", std::make_shared<const image::Asset>(image::Asset{image::RasterAsset{}}));
  const image::AssetStore assets = std::move(builder).build();
  RecordingSurface s;
  // The box has no size, yet the missing asset is reported. The known image with zero width that
  // follows succeeds without drawing.
  EXPECT_EQ(draw(s, lt::ImageShape{.asset_id = "none", .w = 0, .h = 0}, assets).error(),
            DrawError(UnknownImage{"none"}));
  ASSERT_TRUE(draw(s, lt::ImageShape{.asset_id = "png", .w = 0, .h = 5}, assets).has_value());
  EXPECT_TRUE(s.calls.empty());
  ASSERT_TRUE(draw(s, lt::ImageShape{.asset_id = "png", .w = 5, .h = 5}, assets).has_value());
  ASSERT_TRUE(draw(s, lt::ImageShape{.asset_id = "svg", .x = 1, .y = 2, .w = 40, .h = 5, .opacity = 0.5F}, assets)
                  .has_value());
  // An opacity below zero is clamped to 0.00, and the group is still drawn in full.
  ASSERT_TRUE(draw(s, lt::ImageShape{.asset_id = "svg", .w = 40, .h = 5, .opacity = -2}, assets).has_value());
  EXPECT_EQ(s.calls, (std::vector<std::string>{"raster png", "opacity 0.50", "transform", "svg", "svg", "pop", "pop",
                                               "opacity 0.00", "transform", "svg", "svg", "pop", "pop"}));
  // The asset measures 20 by 10 and the box 40 by 5, so the axes scale separately by 2 and 0.5,
  // followed by the move to (1, 2). The raster image recorded no transform, which makes this the
  // first.
  EXPECT_EQ(s.transforms[0], (Affine32{2, 0, 0, 0.5F, 1, 2}));
}

}  // namespace
}  // namespace vornask::render
