/*
 * Renders small hand-built layout documents to PDF and PNG and checks the bytes, the JSON texts
 * and the typed failures. One helper builds a one-page document, which the tests use as it is or
 * alter by clearing, duplicating or enlarging pages. The PDF output also goes through the signing
 * code and then the external `qpdf` tool, which must be on the path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "pipeline/draw.hpp"
#include "render_common/fixtures.hpp"
#include "signing/document.hpp"
#include "signing/placeholder.hpp"
#include "support/temp_dir.hpp"

namespace vornask::pipeline {
namespace {

namespace lt = layout_tree;

lt::LayoutDocument linked_page() {
  lt::TextBlock text;
  text.style.edit().font_id = "latin";
  text.style.edit().font_size = 12;
  text.style.edit().line_height = 14;
  // Parentheses delimit literal strings in PDF, so this target only survives if the writer escapes
  // or otherwise encodes them.
  text.style.edit().link = "https://example.com/(x)";
  text.lines.push_back(lt::TextLine{.text = "Pay here", .x = 40, .y = 40, .width = 60});
  lt::LayoutDocument doc;
  doc.page_width = 200;
  doc.page_height = 100;
  doc.metadata.title = "Invoice";
  doc.pages.push_back({{text}});
  return doc;
}

TEST(DrawPdf, TheFileAndItsPageCount) {
  const image::AssetStore assets;
  diagnostics::Diagnostics none;
  const auto out = draw_pdf(linked_page(), render::testing::test_fonts(), assets, none);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->json, "{\"pageCount\":1}");
  EXPECT_EQ(out->diagnostics, "{\"items\":[]}");
  EXPECT_EQ(std::string(out->pdf.begin(), out->pdf.begin() + 5), "%PDF-");

  lt::LayoutDocument empty = linked_page();
  empty.pages.clear();
  const auto failed = draw_pdf(empty, render::testing::test_fonts(), assets, none);
  ASSERT_FALSE(failed.has_value());
  // std::get throws if the error holds another alternative, so this line also checks the kind of
  // failure.
  const auto& stage = std::get<StageFailure>(failed.error());
  EXPECT_EQ(stage.message, "layout document has no pages");
  EXPECT_EQ(stage.step, "render");
  EXPECT_EQ(stage.kind, "pdf");
}

// The engine signs what it renders: its reader takes the file and the
// placeholder's update of a page with a link reads back clean.
TEST(DrawPdf, RenderedFilesAreSignable) {
  const image::AssetStore assets;
  const auto out = draw_pdf(linked_page(), render::testing::test_fonts(), assets, {});
  ASSERT_TRUE(out.has_value());
  const auto doc = signing::PdfDocument::parse(out->pdf);
  ASSERT_TRUE(doc.has_value());
  const auto options = signing::PlaceholderOptions::with_contents_capacity(4096);
  ASSERT_TRUE(options.has_value());
  const auto prepared = signing::append_signature_placeholder(out->pdf, *options);
  ASSERT_TRUE(prepared.has_value());
  const vornask::testing::TempDir dir;
  const auto file = dir.path() / "signed.pdf";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // `qpdf` opens the file.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(prepared->bytes.data()), static_cast<std::streamsize>(prepared->bytes.size()));
  // `qpdf --check` exits with 0 only when it finds neither errors nor warnings. A missing tool
  // also gives a nonzero status and fails here.
  EXPECT_EQ(std::system(("qpdf --check '" + file.string() + "' >/dev/null 2>&1").c_str()), 0);
}

TEST(DrawPng, EveryPageOrOnePageByIndex) {
  const image::AssetStore assets;
  lt::LayoutDocument two = linked_page();
  two.pages.push_back(two.pages.front());
  const auto& fonts = render::testing::test_fonts();
  const auto all = draw_png(two, fonts, assets, std::nullopt, std::nullopt, {});
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->pages.size(), 2u);
  EXPECT_TRUE(all->pdf.empty());
  EXPECT_TRUE(all->json.empty());
  EXPECT_EQ(all->diagnostics, "{\"items\":[]}");
  // The default scale is 2: a 200 pt wide page is 400 pixels (big-endian at byte 16).
  EXPECT_EQ(all->pages[0][18] << 8 | all->pages[0][19], 400);

  // The page index counts from zero, so 1 picks the second page, and the result holds that page
  // alone.
  const auto second = draw_png(two, fonts, assets, 1.0, 1, {});
  ASSERT_TRUE(second.has_value());
  ASSERT_EQ(second->pages.size(), 1u);
  // The PNG header stores the width in bytes 16 to 19. The low two are enough below 65536: 400 is
  // 1 * 256 + 144, and 200 is 0 * 256 + 200.
  EXPECT_EQ(second->pages[0][18] << 8 | second->pages[0][19], 200);

  // Index 2 of two pages is the first one past the end, and the error carries both numbers.
  const auto past = draw_png(two, fonts, assets, 1.0, 2, {});
  ASSERT_FALSE(past.has_value());
  const auto& range = std::get<OutOfRange>(past.error());
  EXPECT_EQ(range.index, 2u);
  EXPECT_EQ(range.count, 2u);

  lt::LayoutDocument huge = linked_page();
  huge.page_width = 800;
  huge.page_height = 801;
  // At scale 10 the canvas is 8000 by 8010, or 64,080,000 pixels, just over the cap.
  const auto failed = draw_png(huge, fonts, assets, 10.0, std::nullopt, {});
  ASSERT_FALSE(failed.has_value());
  const auto& stage = std::get<StageFailure>(failed.error());
  EXPECT_EQ(stage.message, "canvas 8000x8010px exceeds the 64000000 pixel cap");
  EXPECT_EQ(stage.step, "preview");
  EXPECT_EQ(stage.kind, "raster");
}

}  // namespace
}  // namespace vornask::pipeline
