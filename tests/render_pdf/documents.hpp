// Hand-built layout documents and the stores they are drawn with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "image/asset.hpp"
#include "image/decode.hpp"
#include "image/svg/svg.hpp"
#include "layout_tree/tree.hpp"
#include "render_common/fixtures.hpp"

namespace vornask::render::pdf::testing {

namespace lt = layout_tree;

// Tests compare these figures as printed text, such as "595.28 x 841.89 pts (A4)", so other digits
// would break the expected strings as well as the geometry.
inline constexpr double a4_width = 595.28, a4_height = 841.89;

inline std::vector<std::uint8_t> image_fixture(const std::string& name) {
  return text::testing::read_bytes(std::filesystem::path(VORNASK_TEST_DATA) / "image" / name);
}

// The file must be one that sniff recognises as a raster image and whose size can be read, since
// each optional is dereferenced without a check. The pixel size stored in the asset comes from the
// bytes themselves.
inline std::shared_ptr<const image::Asset> raster_asset(const std::string& file) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(image_fixture(file));
  const auto kind = image::sniff(*bytes);
  const auto format = *image::raster_format(*kind);
  const auto size = image::raster_size(format, *bytes);
  return std::make_shared<const image::Asset>(image::Asset{image::RasterAsset{bytes, size->width, size->height, format}});
}

inline std::shared_ptr<const image::Asset> svg_asset(std::string_view markup) {
  const auto drawing = image::svg::read_svg(
      std::span(reinterpret_cast<const std::uint8_t*>(markup.data()), markup.size()), {10'000, 32});
  // Thrown because gtest's fatal assertions cannot be used in a function that returns a value; the
  // reader's reason reaches the test output through the exception.
  if (!drawing) throw std::runtime_error(drawing.error());
  return std::make_shared<const image::Asset>(image::Asset{drawing->asset});
}

// Two overlapping squares under two gradients: a reflected linear one with
// a half-transparent stop and a repeated radial one.
inline constexpr std::string_view gradient_svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60">
<defs>
<linearGradient id="l" x1="0" y1="0" x2="0.25" y2="0" spreadMethod="reflect">
<stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff" stop-opacity="0.5"/>
</linearGradient>
<radialGradient id="r" cx="0.5" cy="0.5" r="0.2" spreadMethod="repeat">
<stop offset="0" stop-color="#00ff00"/><stop offset="0.5" stop-color="#ffff00"/><stop offset="1" stop-color="#00ffff"/>
</radialGradient>
</defs>
<rect x="0" y="0" width="60" height="60" fill="url(#l)"/>
<rect x="40" y="0" width="60" height="60" fill="url(#r)" stroke="#000000" stroke-width="2"/>
</svg>)svg";

// The ids are the names that ImageShape::asset_id looks up. rich_document uses each of the six, so
// renaming or dropping one here makes drawing that document fail with an unknown image asset.
inline image::AssetStore test_assets() {
  image::AssetStore::Builder b;
  b.add("png", raster_asset("rgba8.png"));
  b.add("jpeg", raster_asset("rgb.jpg"));
  b.add("cmyk", raster_asset("cmyk_adobe.jpg"));
  b.add("webp", raster_asset("lossy_alpha.webp"));
  b.add("gif", raster_asset("pattern.gif"));
  b.add("svg", svg_asset(gradient_svg));
  return std::move(b).build();
}

// The line height follows from the size, 12 giving 14.4, and the link tests count on that figure.
// The "cjk" fallback lets a block in the Latin face hold Japanese text.
inline lt::TextBlock text_block(std::string font, std::vector<lt::TextLine> lines, double size = 12) {
  lt::TextBlock b;
  b.style.edit().font_id = std::move(font);
  b.style.edit().fallback_ids = {"cjk"};
  b.style.edit().font_size = size;
  b.style.edit().line_height = size * 1.2;
  b.lines = std::move(lines);
  return b;
}

// The width is stated by the caller, not measured from the text, so it must be chosen to suit the
// string.
inline lt::TextLine line(std::string text, double x, double y, double width = 200) {
  return lt::TextLine{.text = std::move(text), .x = x, .y = y, .width = width};
}

// The closing bracket comes before the opening one and a single backslash follows, which are the
// characters that would end or alter a PDF literal string if they were written unescaped.
inline constexpr std::string_view tricky_url = "https://e.x/a)b(c\\d";

// Every item kind on two pages, with links, images, an SVG with gradients,
// clips, styled runs and vertical text.
inline lt::LayoutDocument rich_document() {
  lt::LayoutDocument doc;
  doc.page_width = a4_width;
  doc.page_height = a4_height;
  doc.metadata = {.title = "T", .description = "D", .keywords = {"k1", "k2"}, .language = "en-US", .authors = {"a1"}};
  lt::LayoutPage page;
  // The red square covers 0 to 100 in both directions. The text starts at x = 200, which leaves a
  // white gap beside the square; a pixel test samples (75, 75) inside and (130, 75) in the gap.
  page.items.push_back(lt::RectShape{.w = 100, .h = 100, .fill = lt::Color{1, 0, 0}});
  // This line has no runs of its own and mixes two scripts, so its Japanese characters have to
  // come from the fallback face.
  page.items.push_back(text_block("latin", {line("Invoice 請求書 No. 42", 200, 20)}));

  lt::TextLine styled{.text = "Bold Italic", .x = 200, .y = 50, .width = 120};
  styled.runs.push_back({.text = "Bold", .x = 200, .width = 40, .font_id = "latin", .font_size = 12,
                         .synthetic_bold = true});
  // The second run starts where the first ends, 200 + 40 = 240, and its text begins with the
  // space, so the two run texts joined equal the line's text.
  styled.runs.push_back({.text = " Italic", .x = 240, .width = 60, .font_id = "latin", .font_size = 12,
                         .color = {0, 0, 1}, .synthetic_italic = true, .decorations = {{.offset = 13, .thickness = 1}}});
  page.items.push_back(text_block("latin", {styled}));

  // The lines sit 15 apart and differ in width. The link is set on the block's style, and the
  // tests expect one annotation for each of the three lines, at y 80, 95 and 110.
  auto linked = text_block("latin", {line("first line", 200, 80, 80), line("second line", 200, 95, 90),
                                     line("third line", 200, 110, 80)});
  linked.style.edit().link = std::string(tricky_url);
  page.items.push_back(linked);

  // Columns run right to left: the first line stands at x = 540 and the second at 520. For
  // vertical text the width of 90 or 40 is the extent down the page, and the line height, set to
  // 18 below, is the extent across the column.
  auto vertical = text_block("cjk", {line("縦書き「括弧」", 540, 150, 90), line("二行目", 520, 150, 40)}, 14);
  vertical.style.edit().vertical = style::TextOrientation::mixed;
  vertical.style.edit().line_height = 18;
  page.items.push_back(vertical);

  page.items.push_back(lt::LineShape{.x1 = 20, .y1 = 200, .x2 = 300, .y2 = 200, .width = 1.5, .dash = lt::Dash{4, 2}});
  page.items.push_back(lt::LineShape{.x1 = 20, .y1 = 210, .x2 = 300, .y2 = 210, .width = 0});
  page.items.push_back(lt::PathShape{.cmds = {image::MoveTo{20, 300}, image::CurveTo{60, 220, 120, 380, 160, 300},
                                              image::Close{}},
                                     .stroke = lt::Color{0, 0.5F, 0}, .stroke_width = 2, .fill = lt::Color{1, 1, 0},
                                     .opacity = 0.7F});
  page.items.push_back(lt::RectShape{.x = 200, .y = 230, .w = 100, .h = 60, .stroke = lt::Color{0, 0, 0},
                                     .stroke_width = 1, .fill = lt::Color{0.9F, 0.9F, 1}, .radius = {8, 8},
                                     .dash = lt::Dash{3, 3}});
  // The clip spans x from 20 to 140, while the image inside it spans 100 to 180. The picture is
  // cut at 140 but its link is expected to reach 180. The clip is copied into the page further
  // down, so its items have to be added before that.
  lt::ClipShape clip{.x = 20, .y = 400, .w = 120, .h = 80, .radius = {10, 10}};
  clip.items.push_back(lt::RectShape{.x = 0, .y = 380, .w = 200, .h = 200, .fill = lt::Color{0, 0.6F, 0.6F}});
  clip.items.push_back(lt::ImageShape{.asset_id = "png", .x = 100, .y = 420, .w = 80, .h = 60,
                                      .link = "https://example.com/image"});
  page.items.push_back(clip);
  page.items.push_back(lt::ImageShape{.asset_id = "jpeg", .x = 200, .y = 400, .w = 60, .h = 45});
  page.items.push_back(lt::ImageShape{.asset_id = "cmyk", .x = 270, .y = 400, .w = 60, .h = 45});
  page.items.push_back(lt::ImageShape{.asset_id = "webp", .x = 340, .y = 400, .w = 60, .h = 45, .opacity = 0.5F});
  page.items.push_back(lt::ImageShape{.asset_id = "gif", .x = 410, .y = 400, .w = 40, .h = 30});
  // The same drawing twice, at double its own 100 by 60 size, first opaque and then at half
  // opacity, so the drawing is also exercised as a translucent whole.
  page.items.push_back(lt::ImageShape{.asset_id = "svg", .x = 20, .y = 520, .w = 200, .h = 120});
  page.items.push_back(lt::ImageShape{.asset_id = "svg", .x = 250, .y = 520, .w = 200, .h = 120, .opacity = 0.5F});
  doc.pages.push_back(std::move(page));

  lt::LayoutPage second;
  // Text alone on this page keeps its colours few: a PNG test expects the page to be written as a
  // palette image, which a photo or gradient here could change.
  second.items.push_back(text_block("latin", {line("Page two", 50, 50)}));
  doc.pages.push_back(std::move(second));
  return doc;
}

}  // namespace vornask::render::pdf::testing
