/*
 * Renders layout documents to PDF and checks the bytes in three ways: by error message when
 * rendering must fail, by the link list collected before writing, and by handing the file to the
 * outside tools qpdf and poppler. The small documents are built in each test, while the RichFile
 * tests share one rendering of the rich document, made once before the first of them. Those tools
 * must be installed, and several checks depend on the exact layout of their output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "image/decode.hpp"
#include "render_pdf/documents.hpp"
#include "render_pdf/render.hpp"
#include "support/pdf_tools.hpp"

namespace vornask::render::pdf {
namespace {

using render::testing::test_fonts;
using namespace testing;
using vornask::testing::PdfFile;
using vornask::testing::run_tool;
using vornask::testing::ToolRun;

const image::AssetStore& assets() {
  static const image::AssetStore store = test_assets();
  return store;
}

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1)) ++n;
  return n;
}

// A face whose outlines are gone: HarfBuzz opens it, PDF cannot embed it.
text::FontStore store_with_outline_less_face() {
  text::Bytes bytes = text::testing::read_bytes(text::testing::font_file(text::testing::latin_file));
  // An sfnt font file holds its table count as a big-endian 16-bit number at byte 4. The table
  // records begin at byte 12, are 16 bytes each and open with a four-letter tag.
  const std::size_t tables = static_cast<std::size_t>(bytes[4]) << 8 | bytes[5];
  for (std::size_t i = 0; i < tables; ++i) {
    std::uint8_t* tag = bytes.data() + 12 + 16 * i;
    // Renaming the tag to "glyx" hides the outlines while the offsets and lengths of the tables
    // stay valid, so the file still parses as a font.
    if (std::equal(tag, tag + 4, "glyf")) tag[3] = 'x';
  }
  std::vector<text::FaceSource> sources{render::testing::face_source("latin", text::testing::latin_file)};
  // The digest has to be taken after the tag is changed, so that it matches the altered bytes, and
  // before those bytes are moved into the source.
  const std::string sha = platform::crypto::sha256_hex(bytes);
  sources.push_back(text::FaceSource{text::FaceInfo{"broken", "broken"}, std::move(bytes), sha, false});
  auto store = text::FontStore::load(std::move(sources), "latin", {});
  if (!store) throw std::runtime_error(store.error().message);
  return std::move(*store);
}

// The width is a parameter so that a test can ask for a bad page size; the height stays that of
// A4.
lt::LayoutDocument one_page(std::vector<lt::LayoutItem> items, double width = a4_width) {
  lt::LayoutDocument doc;
  doc.page_width = width;
  doc.page_height = a4_height;
  doc.pages.push_back({std::move(items)});
  return doc;
}

TEST(RenderPdf, FailuresInTheirOrder) {
  const text::FontStore broken = store_with_outline_less_face();
  // A block with no lines whose font does not exist. Set horizontally this is an error, while the
  // vertical one is expected to render, so the unknown font is not reported there.
  auto vertical = text_block("nope", {});
  vertical.style.edit().vertical = style::TextOrientation::upright;
  lt::LayoutDocument no_pages = one_page({});
  no_pages.pages.clear();
  struct Case {
    lt::LayoutDocument doc;
    const text::FontStore* fonts;
    std::string message;  // empty: renders
  };
  // The first case has two things wrong, no pages and a bad font, and the message shows that the
  // pages are checked first. The second has an empty page, so a font is embedded even when no text
  // uses it. An unknown image fails at zero size too, while a known one of zero width draws
  // nothing and loses its link.
  const Case cases[] = {
      {no_pages, &broken, "layout document has no pages"},
      {one_page({}), &broken, "failed to embed font: font `broken` was rejected by the PDF backend"},
      {one_page({}, 0), &test_fonts(), "page size 0x841.89pt is not positive"},
      {one_page({text_block("nope", {})}), &test_fonts(), "layout references unknown font `nope`"},
      {one_page({vertical}), &test_fonts(), ""},
      {one_page({lt::ImageShape{.asset_id = "gone", .w = 0, .h = 0}}), &test_fonts(),
       "layout references unknown image asset `gone`"},
      {one_page({lt::ImageShape{.asset_id = "png", .w = 0, .h = 10, .link = "https://x.y"}}), &test_fonts(), ""},
  };
  for (const Case& c : cases) {
    const auto pdf = render_pdf(c.doc, *c.fonts, assets());
    if (c.message.empty()) {
      ASSERT_TRUE(pdf.has_value()) << pdf.error().message();
      // The documents that render contain no visible image or link: the zero-width image must
      // leave neither an annotation nor an image object behind.
      EXPECT_EQ(count(text_of(*pdf), "/Annot"), 0u);
      EXPECT_EQ(count(text_of(*pdf), "/Subtype /Image"), 0u);
    } else {
      ASSERT_FALSE(pdf.has_value()) << c.message;
      EXPECT_EQ(pdf.error().message(), c.message);
    }
  }
  EXPECT_EQ((RenderError{BadPageSize{595.28, -1}}).message(), "page size 595.28x-1pt is not positive");
}

TEST(RenderPdf, ACorruptImageIsRejectedWithTheDecodersReason) {
  image::AssetStore::Builder b;
  std::vector<std::uint8_t> cut = image_fixture("rgba8.png");
  // The 8-byte PNG signature and the 25-byte IHDR chunk fit in the 60 bytes kept, so the header is
  // intact and the data after it is cut. The size is passed by hand below, so the damage is first
  // met when the image is drawn.
  cut.resize(60);
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(cut));
  b.add("bad", std::make_shared<const image::Asset>(image::Asset{image::RasterAsset{bytes, 4, 3, image::RasterFormat::png}}));
  const image::AssetStore store = std::move(b).build();
  const auto pdf = render_pdf(one_page({lt::ImageShape{.asset_id = "bad", .w = 10, .h = 10}}), test_fonts(), store);
  ASSERT_FALSE(pdf.has_value());
  // Just the start is compared, since the reason that follows is the decoder's own wording.
  EXPECT_TRUE(pdf.error().message().starts_with("image asset `bad` was rejected by the PDF backend: "))
      << pdf.error().message();
}

TEST(RenderPdf, LinksPerLineAndImageNeverCutToClips) {
  std::vector<Link> links;
  const lt::LayoutDocument doc = rich_document();
  collect_annotations(doc.pages[0].items, 0, links);
  // Three lines of the linked block and the image inside the clip, in document order, so the
  // image's link is the last.
  ASSERT_EQ(links.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(links[static_cast<std::size_t>(i)].uri, tricky_url);
    EXPECT_DOUBLE_EQ(links[static_cast<std::size_t>(i)].y, 80 + 15 * i);
    // The height is the block's line height, 12 × 1.2 = 14.4, which is less than the 15 between
    // the lines, so neighbouring links do not overlap.
    EXPECT_DOUBLE_EQ(links[static_cast<std::size_t>(i)].h, 14.4);
  }
  EXPECT_DOUBLE_EQ(links[3].x + links[3].w, 180);  // past the clip's right edge at 140
  // Vertical runs: across the column, down by the run; no line height, no links.
  auto vertical = text_block("cjk", {lt::TextLine{.text = "ab", .x = 10, .y = 20, .width = 30}});
  vertical.style.edit().vertical = style::TextOrientation::mixed;
  // A run's x counts along the line, which here goes down: the link's top is 20 + 5 = 25 and its
  // height the run's width of 12. Its left edge is the line's x of 10 and its width the line
  // height.
  vertical.lines[0].runs.push_back({.text = "a", .x = 5, .width = 12, .font_id = "cjk", .link = "u"});
  std::vector<Link> vlinks;
  collect_annotations(std::vector<lt::LayoutItem>{vertical}, 0, vlinks);
  ASSERT_EQ(vlinks.size(), 1u);
  EXPECT_EQ((std::array{vlinks[0].x, vlinks[0].y, vlinks[0].w, vlinks[0].h}),
            (std::array{10.0, 25.0, vertical.style->line_height, 12.0}));
  vertical.style.edit().line_height = 0;
  vlinks.clear();
  collect_annotations(std::vector<lt::LayoutItem>{vertical}, 0, vlinks);
  EXPECT_TRUE(vlinks.empty());
}

// The rendering and its file on disk are made once and read by each test of the suite, so a test
// must not change them. If rendering fails both pointers stay null, which the deletes in the
// teardown accept.
class RichFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto pdf = render_pdf(rich_document(), test_fonts(), assets());
    ASSERT_TRUE(pdf.has_value()) << pdf.error().message();
    bytes_ = new std::vector<std::uint8_t>(std::move(*pdf));
    file_ = new PdfFile(*bytes_);
  }
  static void TearDownTestSuite() {
    delete file_;
    delete bytes_;
  }
  static std::vector<std::uint8_t>* bytes_;
  static PdfFile* file_;
};
std::vector<std::uint8_t>* RichFile::bytes_ = nullptr;
PdfFile* RichFile::file_ = nullptr;

TEST_F(RichFile, QpdfFindsNoErrorsAndTheFileIsDeterministic) {
  const ToolRun check = file_->tool("qpdf", "--check");
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find("No syntax or stream encoding errors found"), std::string::npos) << check.out;
  // A second rendering must give the same bytes. A creation date or a file identifier could differ
  // from run to run, which is why neither key may appear.
  const auto again = render_pdf(rich_document(), test_fonts(), assets());
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *bytes_);
  const std::string raw = text_of(*bytes_);
  EXPECT_EQ(raw.find("/CreationDate"), std::string::npos);
  EXPECT_EQ(raw.find("/ID"), std::string::npos);
  EXPECT_NE(raw.find("/Lang (en-US)"), std::string::npos);
}

TEST_F(RichFile, InfoShowsPagesSizeAndMetadata) {
  const ToolRun info = file_->tool("pdfinfo");
  ASSERT_EQ(info.status, 0) << info.out;
  // The padding after each label is how pdfinfo lines up its columns, and the line break at the
  // end makes the value match whole. The keywords arrive joined by a comma and a space.
  for (const char* expected : {"Title:           T\n", "Subject:         D\n", "Keywords:        k1, k2\n",
                               "Author:          a1\n", "Pages:           2\n", "595.28 x 841.89 pts (A4)"}) {
    EXPECT_NE(info.out.find(expected), std::string::npos) << expected << "\n" << info.out;
  }
}

TEST_F(RichFile, TextComesBackAndEveryFontIsAnEmbeddedSubsetWithToUnicode) {
  const std::string extracted = file_->text();
  for (const char* s : {"Invoice 請求書 No. 42", "Bold", "Italic", "first line", "third line", "Page two", "縦", "括",
                        "「", "二"}) {
    EXPECT_NE(extracted.find(s), std::string::npos) << s << "\n" << extracted;
  }
  const ToolRun fonts = file_->tool("pdffonts");
  ASSERT_EQ(fonts.status, 0) << fonts.out;
  std::size_t rows = 0;
  // Matches one pdffonts row: a six-letter subset tag before the plus sign, a CID font with
  // Identity-H encoding, then yes for embedded, subset and ToUnicode. Two rows are expected, one
  // for each face of the store.
  const std::regex row(R"(([A-Z]{6})\+\S+\s+CID (TrueType|Type 0C)\s+Identity-H\s+yes yes yes)");
  for (auto it = std::sregex_iterator(fonts.out.begin(), fonts.out.end(), row); it != std::sregex_iterator(); ++it) ++rows;
  EXPECT_EQ(rows, 2u) << fonts.out;
}

TEST_F(RichFile, LinksKeepTheirUriExactly) {
  const ToolRun json = file_->tool("qpdf", "--json");
  ASSERT_EQ(json.status, 0) << json.out.substr(0, 400);
  EXPECT_EQ(count(json.out, "\"/Subtype\": \"/Link\""), 4u);
  // JSON doubles the backslash and the C++ literal doubles it again, so the four here stand for
  // one in the link. The "u:" is how qpdf marks a text string. Three of the four links carry this
  // address; the fourth is the image's.
  EXPECT_EQ(count(json.out, "\"/URI\": \"u:https://e.x/a)b(c\\\\d\""), 3u) << json.out.substr(0, 2000);
}

TEST_F(RichFile, RasterisedTheRedSquareIsWhereItWasPlaced) {
  // At 72 dots per inch one pixel is one point, so layout coordinates serve as pixel coordinates
  // below. The document has two pages, so the page number in the file name has a single digit.
  const ToolRun ppm = run_tool("pdftoppm -r 72 -f 1 -l 1 -png '" + file_->path().string() + "' '" +
                               (file_->dir() / "page").string() + "'");
  ASSERT_EQ(ppm.status, 0) << ppm.out;
  const auto png = text::testing::read_bytes(file_->dir() / "page-1.png");
  const auto decoded = image::decode_raster(image::RasterFormat::png, png);
  ASSERT_TRUE(decoded.has_value());
  const auto pixel = [&](std::uint32_t x, std::uint32_t y) {
    // The decoded image is rows of four bytes per pixel with no padding: the offset is 4 × (y ×
    // width + x).
    const std::uint8_t* p = decoded->rgba.data() + 4 * (static_cast<std::size_t>(y) * decoded->width + x);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(pixel(75, 75), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixel(130, 75), (std::array<int, 3>{255, 255, 255}));
}

}  // namespace
}  // namespace vornask::render::pdf

namespace vornask::render::pdf {
namespace {

// A page of a Thai and a Latin line, drawn with the Thai face first.
PdfFile thai_and_latin(lt::TextBlock thai, lt::TextBlock latin) {
  // "thai" is also the store's default face. Blocks made by text_block name "cjk" as their
  // fallback, which this store does not hold, and the tests rely on that not being an error.
  std::vector<text::FaceSource> sources{render::testing::face_source("thai", text::testing::thai_file),
                                        render::testing::face_source("latin", text::testing::latin_file)};
  const auto fonts = text::FontStore::load(std::move(sources), "thai", {});
  if (!fonts) throw std::runtime_error(fonts.error().message);
  const image::AssetStore none;
  const auto pdf = render_pdf(one_page({std::move(thai), std::move(latin)}), *fonts, none);
  if (!pdf) throw std::runtime_error(pdf.error().message());
  return PdfFile(*pdf);
}

// Thai stacks marks on their base: clusters of several glyphs are marked
// with their actual text, and a ligature's one glyph maps to all its letters.
TEST(RenderPdf, ClustersOfSeveralGlyphsAndLigaturesExtractAsTheirText) {
  // The Thai word repeats a consonant with two marks above it, so one cluster needs several
  // glyphs. "office" and "affine" both hold the letters f, f, i, which a font can join into one
  // glyph; the extracted text must still spell them out.
  const std::string extracted = thai_and_latin(testing::text_block("thai", {testing::line("ที่นี่", 20, 20)}),
                                               testing::text_block("latin", {testing::line("office affine", 20, 60)}))
                                    .text();
  EXPECT_NE(extracted.find("ที่นี่"), std::string::npos) << extracted;
  EXPECT_NE(extracted.find("office affine"), std::string::npos) << extracted;
}

// One run far longer than the blocks content is gathered in, with marked
// clusters among its glyphs: every glyph and its text comes back, in order.
TEST(RenderPdf, ALongRunComesBackWhole) {
  std::string latin_text, thai_text;
  // The counter makes each repeat different, so a piece that is lost, doubled or out of order
  // breaks the match. The Thai text repeats the same word and shows losses by its length.
  for (int i = 0; i < 60; ++i) latin_text += "office " + std::to_string(i) + " affine ";
  for (int i = 0; i < 120; ++i) thai_text += "ที่นี่";
  // Sizes 2 and 1 keep the long lines small.
  const PdfFile file = thai_and_latin(testing::text_block("thai", {testing::line(thai_text, 10, 60, 580)}, 2),
                                      testing::text_block("latin", {testing::line(latin_text, 10, 20, 580)}, 1));
  EXPECT_EQ(file.tool("qpdf", "--check").status, 0);
  std::string extracted;
  for (const char c : file.text("-raw")) {
    // pdftotext adds line breaks and a form feed of its own, which are no part of the run, so they
    // are taken out before comparing.
    if (c != '\n' && c != '\f') extracted.push_back(c);
  }
  // The text ends in a space, which extraction need not return at the end of a line. It is removed
  // after the document was built, so the drawn text still has it.
  latin_text.pop_back();
  EXPECT_NE(extracted.find(latin_text), std::string::npos) << extracted;
  EXPECT_NE(extracted.find(thai_text), std::string::npos) << extracted;
}

}  // namespace
}  // namespace vornask::render::pdf
