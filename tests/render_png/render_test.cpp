/*
 * Renders layout documents to pixels and to PNG files and checks sizes, colours and error
 * messages, mostly by reading single pixels of small pages. Further tests look into a run's glyph
 * and mask caches, and two compare whole pages: masks against outline fills, and the PNG against
 * poppler's picture of the PDF. The raw pixels serve as the reference for the PNG path, so a
 * decoded file must equal the raw page. Text, images and the rich document come from the PDF
 * tests' helpers.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "image/decode.hpp"
#include "render_pdf/documents.hpp"
#include "render_pdf/render.hpp"
#include "support/pdf_tools.hpp"
#include "render_png/render.hpp"
#include "render_common/draw.hpp"
#include "render_png/run.hpp"
#include "render_png/surface.hpp"

namespace vornask::render::png {
namespace {

namespace lt = layout_tree;
using pdf::testing::a4_height;
using pdf::testing::a4_width;
using pdf::testing::image_fixture;
using pdf::testing::line;
using pdf::testing::text_block;
using render::testing::test_fonts;

const image::AssetStore& no_assets() {
  static const image::AssetStore store = image::AssetStore::Builder{}.build();
  return store;
}

// Each inner list is one page, so {{}} is a document with one blank page and {} a document with
// none.
lt::LayoutDocument document(std::vector<std::vector<lt::LayoutItem>> pages, double w = a4_width,
                            double h = a4_height) {
  lt::LayoutDocument doc;
  doc.page_width = w;
  doc.page_height = h;
  for (auto& items : pages) doc.pages.push_back(lt::LayoutPage{.items = std::move(items)});
  return doc;
}

using Rgba = std::array<int, 4>;
// Does not check its coordinates: x and y must lie inside the page, or the read goes past the
// pixels.
Rgba pixel(const RawPage& page, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = page.rgba.data() + 4 * (static_cast<std::size_t>(y) * page.width + x);
  return {p[0], p[1], p[2], p[3]};
}
constexpr Rgba white{255, 255, 255, 255}, red{255, 0, 0, 255};

// The page is 200 by 200 points at scale 1, so layout coordinates and pixel coordinates are the
// same in the tests that use this. An error is thrown, which ends the calling test with its
// message.
RawPage raw_one(const std::vector<lt::LayoutItem>& items, const image::AssetStore& assets = no_assets()) {
  auto page = render_raw_page(document({items}, 200, 200), test_fonts(), assets, 1, 0);
  if (!page) throw std::runtime_error(page.error().message());
  return std::move(*page);
}

TEST(RenderPng, ChecksBeforeAnyCanvasInTheirOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    lt::LayoutDocument doc;
    double scale;
    std::string message;
  };
  // The first case has both no pages and a scale of 0, and the pages are reported. 8000 × 8010 is
  // 64,080,000, just above the cap. A side too large for 64 bits is held at the largest 64-bit
  // number, so the message stays well defined. 40000 × 10 is just 400,000 pixels, but cairo's
  // image surfaces end at 32767 a side; it gets the same message.
  const Case cases[] = {
      {document({}), 0, "layout document has no pages"},
      {document({{}}), 0, "scale 0 is not a positive finite number"},
      {document({{}}), -1, "scale -1 is not a positive finite number"},
      {document({{}}), inf, "scale inf is not a positive finite number"},
      {document({{}}), nan, "scale nan is not a positive finite number"},
      {document({{}}, 0, 10), 2, "page size 0x10pt is not positive"},
      {document({{}}, 595.28, nan), 2, "page size 595.28xnanpt is not positive"},
      {document({{}}, 800, 801), 10, "canvas 8000x8010px exceeds the 64000000 pixel cap"},
      {document({{}}, 1e300, 1e300), 1e10, "canvas 18446744073709551615x18446744073709551615px exceeds the 64000000 pixel cap"},
      // Under the cap, but wider than the rasteriser's surfaces go.
      {document({{}}, 40000, 10), 1, "canvas 40000x10px exceeds the 64000000 pixel cap"},
  };
  for (const Case& c : cases) {
    const auto pngs = render_png(c.doc, test_fonts(), no_assets(), c.scale);
    ASSERT_FALSE(pngs.has_value()) << c.message;
    EXPECT_EQ(pngs.error().message(), c.message);
  }
  // Exactly the cap is a canvas.
  const auto run = RenderRun::start(document({{}}, 800, 800), test_fonts(), no_assets(), 10);
  ASSERT_TRUE(run.has_value());
  // 8000 × 8000 is 64,000,000, so the cap itself is still allowed. Starting a run is enough to
  // show this without drawing a page.
  EXPECT_EQ(run->width() * run->height(), 64'000'000u);
}

TEST(RenderPng, OnePageByIndexAfterTheRunsOwnChecks) {
  // The index 5 is out of range too, but a document without pages is reported first.
  const auto empty = render_png_page(document({}), test_fonts(), no_assets(), 2, 5);
  ASSERT_FALSE(empty.has_value());
  EXPECT_EQ(empty.error().message(), "layout document has no pages");
  // Indexes count from zero, so with three pages 3 is the first one past the end.
  const auto past = render_png_page(document({{}, {}, {}}), test_fonts(), no_assets(), 2, 3);
  ASSERT_FALSE(past.has_value());
  EXPECT_EQ(past.error().message(), "page index 3 is out of range (document has 3 pages)");
  const auto raw = render_raw_page(document({{}, {}, {}}), test_fonts(), no_assets(), 2, 3);
  EXPECT_EQ(raw.error(), past.error());
}

TEST(RenderPng, AnA4PageAtScaleTwoIsOpaqueWhiteAndItsPngReadsBackTheSame) {
  const lt::LayoutDocument doc = document({{}, {lt::RectShape{.x = 50, .y = 50, .w = 100, .h = 100,
                                                              .fill = lt::Color{1, 0, 0}}}});
  const auto pngs = render_png(doc, test_fonts(), no_assets(), 2);
  ASSERT_TRUE(pngs.has_value()) << pngs.error().message();
  ASSERT_EQ(pngs->size(), 2u);
  const auto raw = render_raw(doc, test_fonts(), no_assets(), 2);
  ASSERT_TRUE(raw.has_value());
  for (std::size_t i = 0; i < 2; ++i) {
    const auto decoded = image::decode_raster(image::RasterFormat::png, (*pngs)[i]);
    ASSERT_TRUE(decoded.has_value());
    // The canvas takes whole pixels: 595.28 × 2 = 1190.56 becomes 1191 and 841.89 × 2 = 1683.78
    // becomes 1684.
    EXPECT_EQ(decoded->width, 1191u);
    EXPECT_EQ(decoded->height, 1684u);
    EXPECT_EQ(decoded->rgba, (*raw)[i].rgba);
  }
  const RawPage& blank = (*raw)[0];
  bool all_white = true;
  // Runs over the bytes, not the pixels, so alpha is checked to be 255 along with the colours.
  for (std::size_t i = 0; i < blank.rgba.size(); ++i) all_white = all_white && blank.rgba[i] == 255;
  EXPECT_TRUE(all_white);
  // Pixel (150, 150) at scale 2 is the point (75, 75), inside the square that starts at 50.
  EXPECT_EQ(pixel((*raw)[1], 150, 150), red);
  EXPECT_EQ(render_png(doc, test_fonts(), no_assets(), 2), pngs);  // same pixels, same bytes
}

// The file is a palette image up to 256 colours and RGB past them; either
// way it decodes to exactly the canvas's pixels, also when the colour past
// the palette's end is met on a row well down the page.
TEST(RenderPng, APngDecodesToTheCanvasPixelsWhateverTheColourCount) {
  // A grid of 16 columns whose squares each have a colour of their own: the column sets red and
  // the row sets green, in steps of 17 out of 255, from 0 up to 255 at 15. Blue stays at 0.25, so
  // no square is white and the page's ground always adds one colour more.
  const auto squares = [](int n) {
    std::vector<lt::LayoutItem> items;
    for (int i = 0; i < n; ++i) {
      items.emplace_back(lt::RectShape{.x = (i % 16) * 10.0, .y = (i / 16) * 10.0, .w = 10, .h = 10,
                                    .fill = lt::Color{static_cast<float>(i % 16) * 17 / 255,
                                                      static_cast<float>(i / 16) * 17 / 255, 0.25F}});
    }
    return document({std::move(items)}, 200, 200);
  };
  const image::AssetStore assets = pdf::testing::test_assets();
  struct Case {
    lt::LayoutDocument doc;
    double scale;
    std::size_t page;
    int colour_type;  // 3 palette, 2 RGB
  };
  // 255 squares and the white ground fill a palette exactly; the 256th square makes 257 colours
  // and forces RGB. That square lies in the last row of the grid, 150 points down, so the palette
  // runs out late.
  const Case cases[] = {
      {squares(255), 1, 0, 3},  // with the white ground, 256 colours
      {squares(256), 1, 0, 2},
      {pdf::testing::rich_document(), 2, 0, 2},  // images, gradients, translucent items
      {pdf::testing::rich_document(), 1.5, 1, 3},  // text alone
  };
  for (const Case& c : cases) {
    const auto png = render_png_page(c.doc, test_fonts(), assets, c.scale, c.page);
    ASSERT_TRUE(png.has_value()) << png.error().message();
    ASSERT_GT(png->size(), 25u);
    // Byte 25 is the colour type: 8 bytes of signature, 4 of chunk length, 4 of chunk name, 4 each
    // for width and height and 1 for the bit depth come before it.
    EXPECT_EQ((*png)[25], c.colour_type);
    const auto decoded = image::decode_raster(image::RasterFormat::png, *png);
    ASSERT_TRUE(decoded.has_value()) << decoded.error().message;
    const auto raw = render_raw_page(c.doc, test_fonts(), assets, c.scale, c.page);
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(decoded->width, raw->width);
    EXPECT_EQ(decoded->rgba, raw->rgba) << "page " << c.page << " at scale " << c.scale;
  }
}

TEST(RenderPng, RectsLinesAndBordersWhereTheyArePlaced) {
  const RawPage page = raw_one({
      lt::RectShape{.x = 50, .y = 50, .w = 100, .h = 100, .fill = lt::Color{1, 0, 0}},
      // A border colour with width 0 is no border.
      lt::RectShape{.x = 20, .y = 160, .w = 30, .h = 30, .stroke = lt::Color{0, 0, 0}, .stroke_width = 0},
      lt::LineShape{.x1 = 0, .y1 = 195.5, .x2 = 200, .y2 = 195.5, .width = 1, .color = lt::Color{0, 0, 1}},
  });
  EXPECT_EQ(pixel(page, 75, 75), red);
  EXPECT_EQ(pixel(page, 10, 10), white);
  EXPECT_EQ(pixel(page, 20, 160), white);
  EXPECT_EQ(pixel(page, 35, 160), white);
  // A line of width 1 centred on 195.5 covers exactly the pixel row from 195 to 196, so its colour
  // is pure blue with no blending.
  EXPECT_EQ(pixel(page, 100, 195), (Rgba{0, 0, 255, 255}));
}

// cairo stops drawing for good after one refused call; what it would refuse
// is left out, and the red square drawn after it still shows.
TEST(RenderPng, AnElementTheRasteriserWouldRefuseNeverBlanksTheRest) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The gradient's transform is all zeros and cannot be inverted, which cairo treats as an error.
  image::AssetStore::Builder b;
  b.add("flat", pdf::testing::svg_asset(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
<defs><linearGradient id="g" gradientTransform="matrix(0 0 0 0 0 0)"><stop offset="0" stop-color="#00f"/>
</linearGradient></defs><rect width="10" height="10" fill="url(#g)"/></svg>)svg"));
  const image::AssetStore assets = std::move(b).build();
  // Each entry is drawn on a page of its own: a negative dash, a dash of two zeros, a NaN and an
  // infinite line width, the flat gradient, and a translucent rectangle far beyond what the canvas
  // can hold.
  const std::vector<lt::LayoutItem> bad[] = {
      {lt::LineShape{.x1 = 0, .y1 = 0, .x2 = 100, .y2 = 100, .width = 2, .dash = lt::Dash{-1, 2}}},
      {lt::LineShape{.x1 = 0, .y1 = 0, .x2 = 100, .y2 = 100, .width = 2, .dash = lt::Dash{0, 0}}},
      {lt::LineShape{.x1 = 0, .y1 = 0, .x2 = 100, .y2 = 100, .width = nan}},
      {lt::LineShape{.x1 = 0, .y1 = 0, .x2 = 100, .y2 = 100, .width = inf}},
      {lt::ImageShape{.asset_id = "flat", .x = 0, .y = 0, .w = 10, .h = 10}},
      {lt::RectShape{.x = 0, .y = 0, .w = 1e30, .h = 1e30, .fill = lt::Color{0, 1, 0}, .opacity = 0.5F}},
  };
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    std::vector<lt::LayoutItem> items = bad[i];
    // The square comes last, so it can show only if the item before it left the drawing context in
    // working order. Pixel (170, 170) is its middle.
    items.push_back(lt::RectShape{.x = 150, .y = 150, .w = 40, .h = 40, .fill = lt::Color{1, 0, 0}});
    EXPECT_EQ(pixel(raw_one(items, assets), 170, 170), red) << "case " << i;
  }
}

TEST(RenderPng, ImagesAreDecodedAtEachUseAndTheirFailuresNamed) {
  const image::AssetStore assets = pdf::testing::test_assets();
  const RawPage page = raw_one({lt::ImageShape{.asset_id = "jpeg", .x = 0, .y = 0, .w = 100, .h = 75},
                                lt::ImageShape{.asset_id = "png", .x = 100, .y = 100, .w = 0, .h = 40}},
                               assets);
  // Reads the middle of the 100 by 75 image; the colour itself is left open, since a JPEG decodes
  // to approximate values.
  EXPECT_NE(pixel(page, 50, 37), white);
  EXPECT_EQ(pixel(page, 150, 150), white);  // no area, nothing drawn

  image::AssetStore::Builder b;
  std::vector<std::uint8_t> cut = image_fixture("rgba8.png");
  // Cut after the header, so the image is known to be a PNG but its data is incomplete. The error
  // must name the asset and then give the decoder's reason.
  cut.resize(60);
  b.add("bad", std::make_shared<const image::Asset>(image::Asset{image::RasterAsset{
                   std::make_shared<const std::vector<std::uint8_t>>(std::move(cut)), 4, 3, image::RasterFormat::png}}));
  const image::AssetStore broken = std::move(b).build();
  const auto failed = render_png(document({{lt::ImageShape{.asset_id = "bad", .w = 10, .h = 10}}}), test_fonts(),
                                 broken, 1);
  ASSERT_FALSE(failed.has_value());
  EXPECT_TRUE(failed.error().message().starts_with("image asset `bad` could not be decoded: "))
      << failed.error().message();
  // The same store holds "bad", but neither this document nor the next one uses it, so its broken
  // data does not get in the way of their own errors.
  const auto unknown = render_png(document({{lt::ImageShape{.asset_id = "nope", .w = 10, .h = 10}}}), test_fonts(),
                                  broken, 1);
  EXPECT_EQ(unknown.error().message(), "layout references unknown image asset `nope`");
  const auto font = render_png(document({{text_block("missing", {line("x", 10, 10)})}}), test_fonts(), broken, 1);
  EXPECT_EQ(font.error().message(), "layout references unknown font `missing`");
}

TEST(RenderPng, SvgOpacityZeroDrawsNothingAndAboveOneDrawsStraight) {
  const image::AssetStore assets = pdf::testing::test_assets();
  const auto at = [&](float opacity) {
    return raw_one({lt::ImageShape{.asset_id = "svg", .x = 0, .y = 0, .w = 200, .h = 120, .opacity = opacity}},
                   assets);
  };
  const RawPage none = at(0);
  EXPECT_TRUE(std::all_of(none.rgba.begin(), none.rgba.end(), [](std::uint8_t v) { return v == 255; }));
  // 1.5 counts as 1, so the two pages must be equal to the byte. The half-opaque page has to
  // differ from both the full one and the blank one, which shows that the opacity takes effect.
  EXPECT_EQ(at(1.5F).rgba, at(1).rgba);
  const RawPage half = at(0.5F);
  EXPECT_NE(half.rgba, at(1).rgba);
  EXPECT_NE(half.rgba, none.rgba);
}

TEST(RenderPng, AGlyphIsOutlinedOncePerFaceGlyphAndSize) {
  const auto outlines = [](std::vector<std::vector<lt::LayoutItem>> pages) {
    const lt::LayoutDocument doc = document(std::move(pages));
    auto run = RenderRun::start(doc, test_fonts(), no_assets(), 1);
    // The pages are drawn by the same run, so a glyph from the first page is already in the cache
    // on the second.
    for (const lt::LayoutPage& p : doc.pages) EXPECT_TRUE(run->rasterize(p.items).has_value());
    return run->glyphs().size();
  };
  // One "H" at size 10 on two pages is a single outline. Further down, the same letter at 10 and
  // at 10.5 makes two, because the size is part of what a glyph is looked up by.
  EXPECT_EQ(outlines({{text_block("latin", {line("H", 10, 10)}, 10)}, {text_block("latin", {line("H", 10, 10)}, 10)}}),
            1u);
  // A glyph met again at the same place within a pixel is drawn once as a
  // mask; a quarter pixel further it is drawn again.
  const auto masks = [](std::vector<lt::LayoutItem> items) {
    const lt::LayoutDocument doc = document({std::move(items)});
    auto run = RenderRun::start(doc, test_fonts(), no_assets(), 2);
    EXPECT_TRUE(run->rasterize(doc.pages[0].items).has_value());
    return run->masks().size();
  };
  // At scale 2 the second "H" is 40 pixels to the right and 60 down, whole numbers, so the mask
  // can be used again. A shift of 20.125 points is 40.25 pixels, which needs a mask of its own.
  EXPECT_EQ(masks({text_block("latin", {line("H", 10, 10), line("H", 30, 40)}, 10)}), 1u);
  EXPECT_EQ(masks({text_block("latin", {line("H", 10, 10), line("H", 30.125, 40)}, 10)}), 2u);
  EXPECT_EQ(outlines({{text_block("latin", {line("H", 10, 10)}, 10), text_block("latin", {line("H", 10, 40)}, 10.5)}}),
            2u);
}

// The page with every glyph filled from its outline, as the canvas draws
// glyphs it cannot place through a mask.
RawPage outlines_only(const lt::LayoutDocument& doc, double scale) {
  // The run is started for the canvas size alone; the drawing below goes to a separate canvas and
  // glyph cache. The white ground and the scale have to be set up as the normal page has them, or
  // the two would differ everywhere.
  auto run = RenderRun::start(doc, test_fonts(), no_assets(), scale);
  EXPECT_TRUE(run.has_value());
  Canvas canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(run->width()),
                                           static_cast<int>(run->height())));
  cairo_t* cr = cairo_create(canvas.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  GlyphCache glyphs;
  // The null in the last place is what sets this surface apart: without it glyphs could go through
  // masks, and the comparison would be of masks with masks.
  CanvasSurface surface(cr, glyphs, nullptr);
  EXPECT_TRUE(draw_items(surface, doc.pages[0].items, test_fonts(), no_assets(), 0).has_value());
  // The context is released first, and cairo asks for a flush before the pixels of a surface are
  // read directly.
  cairo_destroy(cr);
  cairo_surface_flush(canvas.get());
  return raw_pixels(canvas.get());
}

// Glyphs drawn through masks at a quarter-pixel position differ from their
// outlines' fill only where an outline edge crosses a pixel, and only by
// what a shift of an eighth of a pixel makes: horizontal, vertical,
// clipped, translucent and coloured text, at small and large scales.
TEST(RenderPng, GlyphMasksDifferFromOutlineFillsOnlyAtEdgesAndSlightly) {
  lt::LayoutDocument doc = document({{}}, 300, 200);
  auto& items = doc.pages[0].items;
  // The second line starts at fractions of a point, and the sizes are not whole either, so glyphs
  // land between quarter-pixel positions and have to be moved to one.
  items.push_back(text_block("latin", {line("Invoice No. 42, total 1,234.50 EUR", 10, 10, 280),
                                       line("quick brown fox jumps over lazy dogs", 10.3, 24.7, 280)},
                             9.5));
  items.push_back(text_block("cjk", {line("請求書の合計金額", 10, 40, 280)}, 13));
  auto faint = text_block("latin", {line("translucent blue text", 10, 60, 280)}, 11);
  faint.style.edit().opacity = 0.5;
  faint.style.edit().color = lt::Color{0.1F, 0.2F, 0.9F};
  items.push_back(faint);
  // On whole pixels at every scale below: where a clip edge halves a pixel
  // that a glyph edge crosses too, a mask and a fill share it differently.
  items.push_back(lt::ClipShape{.x = 10, .y = 80, .w = 60, .h = 10,
                                .items = {text_block("latin", {line("clipped through the edge", 10, 80, 280)}, 10)}});
  // The two columns are 18 apart, the line height set below, with the second to the left of the
  // first.
  auto vertical = text_block("cjk", {line("縦書き「括弧」", 250, 100, 90), line("二行目です", 232, 100, 90)}, 14);
  vertical.style.edit().vertical = style::TextOrientation::mixed;
  vertical.style.edit().line_height = 18;
  items.push_back(vertical);
  for (const double scale : {0.8, 2.0, 7.5}) {
    const auto masked = render_raw_page(doc, test_fonts(), no_assets(), scale, 0);
    ASSERT_TRUE(masked.has_value()) << masked.error().message();
    const RawPage filled = outlines_only(doc, scale);
    ASSERT_EQ(masked->rgba.size(), filled.rgba.size());
    const std::uint32_t w = filled.width, h = filled.height;
    // Takes the row length from the filled page for both pages, which is why the sizes are
    // compared just before.
    const auto at = [&](const RawPage& p, std::uint32_t x, std::uint32_t y, int c) {
      return int{p.rgba[4 * (std::size_t{y} * w + x) + c]};
    };
    int largest = 0;
    std::size_t inked = 0, inked_masked = 0, touched = 0, off_edge = 0;
    double total = 0;
    for (std::uint32_t y = 0; y < h; ++y) {
      for (std::uint32_t x = 0; x < w; ++x) {
        int diff = 0;
        // A pixel's difference is that of its worst channel, not their sum, so the limits below
        // are in steps of a single channel from 0 to 255.
        for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(at(*masked, x, y, c) - at(filled, x, y, c)));
        // inked counts pixels that are dark in red or blue, touched those that are not pure white.
        // An inked pixel is also touched, so touched is at least as large as inked.
        inked += at(filled, x, y, 0) < 128 || at(filled, x, y, 2) < 128;
        touched += at(filled, x, y, 0) < 255 || at(filled, x, y, 1) < 255 || at(filled, x, y, 2) < 255;
        inked_masked += at(*masked, x, y, 0) < 128 || at(*masked, x, y, 2) < 128;
        if (diff == 0) continue;
        largest = std::max(largest, diff);
        total += diff;
        // An edge runs through the pixel or near it in the filled page; a
        // flat neighbourhood there (inside a glyph or off it) must come out
        // the same.
        bool flat = x > 1 && y > 1 && x + 2 < w && y + 2 < h;
        // Looks at the 5 by 5 pixels around this one and stops at the first that differs. Pixels
        // within two of the page's border start out as not flat, which keeps the reads inside the
        // page and leaves them out of this check.
        for (int dy = -2; flat && dy <= 2; ++dy) {
          for (int dx = -2; flat && dx <= 2; ++dx) {
            for (int c = 0; c < 3; ++c) flat = flat && at(filled, x + dx, y + dy, c) == at(filled, x, y, c);
          }
        }
        // Reached only where the two pages differ, so this counts differences in places where the
        // filled page has no edge. None are allowed.
        off_edge += flat;

      }
    }
    // Guards against comparing two blank pages, and keeps the division by touched below away from
    // zero.
    ASSERT_GT(inked, 100u) << "scale " << scale;
    EXPECT_EQ(off_edge, 0u) << "scale " << scale;
    EXPECT_LE(largest, 72) << "scale " << scale;
    EXPECT_LT(total / static_cast<double>(touched), 20.0) << "scale " << scale;
    // Single pixels may go either way, but a shift should not make text bolder or lighter overall,
    // so the count of dark pixels has to stay within a tenth.
    EXPECT_NEAR(static_cast<double>(inked_masked), static_cast<double>(inked), 0.1 * static_cast<double>(inked))
        << "scale " << scale;
  }
}

// The same page drawn by both renderers: the PNG against poppler's
// rasterisation of the PDF at the same resolution.
TEST(RenderPng, APageAgreesWithThePdfRasterisedByPoppler) {
  const image::AssetStore assets = pdf::testing::test_assets();
  lt::LayoutDocument doc = pdf::testing::rich_document();
  // Keeps the first page, the one with images and shapes, so the tool writes a single file with
  // the number 1.
  doc.pages.resize(1);
  // A CMYK JPEG's colours are each viewer's own conversion, and images of a
  // few pixels blown up show each one's filter more than the image: those
  // are left out.
  const auto drop = [](std::vector<lt::LayoutItem>& items, auto& self) -> void {
    // Works on one list at a time and then calls itself for the items of each clip, since "png"
    // sits inside one. The lambda is handed itself as an argument because it cannot refer to its
    // own name.
    std::erase_if(items, [](const lt::LayoutItem& item) {
      const auto* image = std::get_if<lt::ImageShape>(&item.v);
      return image != nullptr && (image->asset_id == "cmyk" || image->asset_id == "gif" || image->asset_id == "png");
    });
    for (lt::LayoutItem& item : items) {
      if (auto* clip = std::get_if<lt::ClipShape>(&item.v)) self(clip->items, self);
    }
  };
  drop(doc.pages[0].items, drop);
  const auto pdf_bytes = pdf::render_pdf(doc, test_fonts(), assets);
  ASSERT_TRUE(pdf_bytes.has_value()) << pdf_bytes.error().message();
  const vornask::testing::PdfFile file(*pdf_bytes);
  // 144 dots per inch is two pixels per point, the same as the scale of 2 used for our own page.
  const auto ppm = vornask::testing::run_tool("pdftoppm -r 144 -aa yes -aaVector yes -png '" + file.path().string() +
                                          "' '" + (file.dir() / "page").string() + "'");
  ASSERT_EQ(ppm.status, 0) << ppm.out;
  const auto theirs = image::decode_raster(image::RasterFormat::png, text::testing::read_bytes(file.dir() / "page-1.png"));
  ASSERT_TRUE(theirs.has_value());
  const auto ours = render_raw_page(doc, test_fonts(), assets, 2, 0);
  ASSERT_TRUE(ours.has_value()) << ours.error().message();
  // The two renderers may round the page size differently, so just the shared area is compared.
  // The checks that follow let it fall at most two pixels short of our page in each direction.
  const std::uint32_t w = std::min(theirs->width, ours->width), h = std::min(theirs->height, ours->height);
  ASSERT_GE(w + 2, ours->width);
  ASSERT_GE(h + 2, ours->height);
  std::size_t differing = 0;
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      // Each page is read with its own width as the row length; with a shared one, a page one
      // pixel wider would slip further sideways on each row.
      const std::uint8_t* a = theirs->rgba.data() + 4 * (std::size_t{y} * theirs->width + x);
      const std::uint8_t* b = ours->rgba.data() + 4 * (std::size_t{y} * ours->width + x);
      int diff = 0;
      for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(int{a[c]} - int{b[c]}));
      // Edges are smoothed differently by the two programs, so small differences are let through
      // and a pixel counts once a channel is more than 48 apart.
      if (diff > 48) ++differing;
    }
  }
  // Fewer than one pixel in a hundred may differ: on a page of 1191 by 1684, or 2,005,644 pixels,
  // that is about 20,000. An item that is missing or misplaced over a larger area goes past this.
  EXPECT_LT(static_cast<double>(differing) / (static_cast<double>(w) * h), 0.01) << differing << " pixels differ";
}

}  // namespace
}  // namespace vornask::render::png
