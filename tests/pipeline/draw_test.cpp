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
  text.font_id = "latin";
  text.font_size = 12;
  text.line_height = 14;
  text.link = "https://example.com/(x)";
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
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(prepared->bytes.data()), static_cast<std::streamsize>(prepared->bytes.size()));
  EXPECT_EQ(std::system(("qpdf --check '" + file.string() + "' >/dev/null 2>&1").c_str()), 0);
}

}  // namespace
}  // namespace vornask::pipeline
