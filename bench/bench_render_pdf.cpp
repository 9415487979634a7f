// Rendering a 50-page invoice-like document to PDF: each page a header,
// forty table rows of four text cells with rules, and a total. The budget
// is a few tens of milliseconds for the whole file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/asset.hpp"
#include "layout_tree/tree.hpp"
#include "platform/crypto/sha256.hpp"
#include "render_pdf/render.hpp"
#include "text/store.hpp"

namespace lt = vornask::layout_tree;
namespace t = vornask::text;

namespace {

// Two steps up from this source file: the first drops the file name and leaves bench, the second
// leaves the project root. It rests on the path the compiler was given, so a relative one is
// resolved against the working directory.
std::filesystem::path source_dir() { return std::filesystem::path(__FILE__).parent_path().parent_path(); }

// The file is read here just to compute its digest; the FaceSource carries the path and the
// digest, not these bytes. The id fills both fields of FaceInfo and is the name by which cell()
// refers to the face.
t::FaceSource source(const char* id, const char* file) {
  const auto path = source_dir() / "tests/data/text/fonts" / file;
  std::ifstream in(path, std::ios::binary);
  const t::Bytes bytes(std::istreambuf_iterator<char>(in), {});
  return t::FaceSource{t::FaceInfo{id, id}, path, vornask::platform::crypto::sha256_hex(bytes), false};
}

// One line of text as its own block. The font ids must match those given to FontStore::load. The
// line height follows the size: 9 gives 11.7, and the heading's 18 gives 23.4.
lt::TextBlock cell(std::string text, double x, double y, double size = 9) {
  lt::TextBlock b;
  b.font_id = "latin";
  b.fallback_ids = {"cjk"};
  b.font_size = size;
  b.line_height = size * 1.3;
  b.lines.push_back(lt::TextLine{.text = std::move(text), .x = x, .y = y, .width = 120});
  return b;
}

// Each page holds 203 items: the heading, the grey band, forty rows of four cells and a rule, and
// the total. Changing that count changes what the timings mean, so older results no longer
// compare.
lt::LayoutDocument invoice(int pages) {
  lt::LayoutDocument doc;
  doc.page_width = 595.28;
  doc.page_height = 841.89;
  doc.metadata.title = "請求書 Invoice";
  for (int p = 0; p < pages; ++p) {
    lt::LayoutPage page;
    page.items.push_back(cell("請求書 INVOICE No. 2026-" + std::to_string(p), 40, 40, 18));
    page.items.push_back(lt::RectShape{.x = 40, .y = 90, .w = 515, .h = 18, .fill = lt::Color{0.9F, 0.9F, 0.9F}});
    for (int r = 0; r < 40; ++r) {
      // Rows run from y = 110 to 734 (110 + 39 * 16), and the last rule lies at 749, which leaves
      // the total at 780 clear of the table.
      const double y = 110 + r * 16.0;
      page.items.push_back(cell("Item " + std::to_string(r) + " 品目の説明", 44, y));
      page.items.push_back(cell(std::to_string(r % 7 + 1), 300, y));
      page.items.push_back(cell("¥" + std::to_string(1200 + r * 35), 380, y));
      // The amount is the price times the quantity of the same row. For r = 8 the quantity is 8 %
      // 7 + 1 = 2 and the price 1480, so the cell reads ¥2960.
      page.items.push_back(cell("¥" + std::to_string((1200 + r * 35) * (r % 7 + 1)), 470, y));
      page.items.push_back(lt::LineShape{.x1 = 40, .y1 = y + 15, .x2 = 555, .y2 = y + 15, .width = 0.5,
                                         .color = {0.6F, 0.6F, 0.6F}});
    }
    page.items.push_back(cell("合計 Total ¥1,234,567", 380, 780, 12));
    doc.pages.push_back(std::move(page));
  }
  return doc;
}

void BM_RenderInvoice50Pages(benchmark::State& state) {
  // Fonts and document are prepared once before the loop, so the time covers render_pdf and not
  // the hashing of the files or the building of the tree.
  const auto fonts = t::FontStore::load({source("latin", "NotoSans-latin-subset.ttf"),
                                         source("cjk", "NotoSansCJKjp-subset.otf")},
                                        "latin", {});
  const vornask::image::AssetStore assets;
  const lt::LayoutDocument doc = invoice(50);
  std::size_t size = 0;
  for (auto _ : state) {
    auto pdf = vornask::render::pdf::render_pdf(doc, *fonts, assets);
    // Overwritten on each pass; the counter below reports the size of the last PDF.
    size = pdf->size();
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_RenderInvoice50Pages)->Unit(benchmark::kMillisecond);

// The same with the full BIZ UD Gothic face of the ja-JP pack (built by the
// setup under packs/fonts): subsetting a 4.6 MB face once per file.
void BM_RenderInvoice50PagesPackFont(benchmark::State& state) {
  const auto path = source_dir() / "packs/fonts/biz-ud/BIZUDGothic-Regular.ttf";
  // Checked before anything is read, so without the pack the benchmark ends with this message
  // instead of a time.
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("packs/fonts is missing: run scripts/setup");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  const t::Bytes bytes(std::istreambuf_iterator<char>(in), {});
  // The pack face is registered under the id "latin" because cell() asks for that id first; the
  // same invoice can then be drawn without changing its styles.
  const auto fonts = t::FontStore::load({t::FaceSource{t::FaceInfo{"latin", "latin"}, path,
                                                       vornask::platform::crypto::sha256_hex(bytes), false}},
                                        "latin", {});
  const vornask::image::AssetStore assets;
  const lt::LayoutDocument doc = invoice(50);
  for (auto _ : state) {
    auto pdf = vornask::render::pdf::render_pdf(doc, *fonts, assets);
    benchmark::DoNotOptimize(pdf);
  }
}
BENCHMARK(BM_RenderInvoice50PagesPackFont)->Unit(benchmark::kMillisecond);

}  // namespace
