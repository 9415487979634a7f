// The document calls on the benchmark invoice, through the C interface in
// this process: validate, render and preview for 1,000 to 20,000 lines, and
// validate of a 1 MiB template. Each case reports its peak resident memory.
// Beside them, the PDF writer alone on a hand-built 50-page invoice tree
// (a header, forty rows of four cells with rules and a total on each page).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/asset.hpp"
#include "layout/engine/entry.hpp"
#include "layout_tree/tree.hpp"
#include "pipeline/draw.hpp"
#include "pipeline/lay_out.hpp"
#include "pipeline/request.hpp"
#include "platform/crypto/sha256.hpp"
#include "render_pdf/render.hpp"
#include "support/invoice.hpp"
#include "test_fonts.hpp"
#include "text/store.hpp"
#include "vornask.h"

namespace {

namespace vb = vornask::bench;
namespace lt = vornask::layout_tree;
namespace t = vornask::text;

using Call = int32_t (*)(const uint8_t*, size_t, VornaskResult**);

std::string error_of(const VornaskResult* r) {
  const uint8_t* data = nullptr;
  size_t len = 0;
  if (r != nullptr && vornask_result_error_json(r, &data, &len) == 0 && data != nullptr) {
    return std::string(reinterpret_cast<const char*>(data), len);
  }
  return "the call failed";
}

void run(benchmark::State& state, Call call, const std::string& request) {
  vb::reset_peak_rss();
  const auto* bytes = reinterpret_cast<const uint8_t*>(request.data());
  for (auto _ : state) {
    VornaskResult* result = nullptr;
    const int32_t status = call(bytes, request.size(), &result);
    uint32_t success = 0;
    if (status != 0 || vornask_result_success(result, &success) != 0 || success == 0) {
      state.SkipWithError(error_of(result).c_str());
      vornask_result_free(result);
      break;
    }
    benchmark::DoNotOptimize(result);
    vornask_result_free(result);
  }
  state.counters["peak_rss_MiB"] = vb::peak_rss_mib();
  state.counters["request_MiB"] = static_cast<double>(request.size()) / (1 << 20);
}

std::string invoice_request(std::size_t lines, bool preview) {
  return vb::request_json({vb::invoice_template(), vb::invoice_definitions(), vb::invoice_params(lines), preview});
}

void BM_Validate(benchmark::State& state) {
  run(state, vornask_validate, invoice_request(static_cast<std::size_t>(state.range(0)), false));
}

void BM_ValidateTemplate1MiB(benchmark::State& state) {
  run(state, vornask_validate,
      vb::request_json({vb::large_template(1 << 20), vb::invoice_definitions(), vb::invoice_params(1), false}));
}

void BM_Render(benchmark::State& state) {
  run(state, vornask_render, invoice_request(static_cast<std::size_t>(state.range(0)), false));
}

void BM_PreviewPage1(benchmark::State& state) {
  run(state, vornask_preview, invoice_request(static_cast<std::size_t>(state.range(0)), true));
}

// What stopped a request before its layout.
std::string refusal(const vornask::pipeline::Failure& failure) {
  namespace p = vornask::pipeline;
  if (const auto* refused = std::get_if<p::Refused>(&failure)) return refused->diagnostics.substr(0, 400);
  if (const auto* stage = std::get_if<p::StageFailure>(&failure)) return stage->message;
  if (const auto* invalid = std::get_if<p::InvalidRequest>(&failure)) return invalid->message;
  return "the request was refused";
}

// The benchmark invoice as a request record of the library.
vornask::pipeline::Request library_request(std::size_t lines) {
  vornask::pipeline::Request request;
  request.template_ = vb::invoice_template();
  request.definitions = vb::invoice_definitions();
  request.params = vb::invoice_params(lines);
  request.lang = "en-US";
  request.fontDirs = {vb::source_dir() / "packs/fonts"};
  return request;
}

// Page 1 of the same preview drawn and encoded alone: the document is laid
// out once, outside the timed loop.
void BM_PreviewDrawPage1(benchmark::State& state) {
  namespace p = vornask::pipeline;
  const p::Request request = library_request(static_cast<std::size_t>(state.range(0)));
  auto prepared = p::prepare_request(request, "preview");
  if (!prepared) {
    state.SkipWithError(refusal(prepared.error()).c_str());
    return;
  }
  const auto laid = p::lay_out(*prepared, "preview");
  if (!laid) {
    state.SkipWithError(refusal(laid.error()).c_str());
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto png = p::draw_png(laid->document, prepared->fonts, prepared->assets, 2.0, 0, {});
    if (!png) {
      state.SkipWithError("the page could not be drawn");
      break;
    }
    bytes = png->pages.empty() ? 0 : png->pages.front().size();
    benchmark::DoNotOptimize(png);
  }
  state.counters["png_KiB"] = static_cast<double>(bytes) / 1024;
}

// The render road inside the library, from a request record rather than
// its JSON (so the request size cap does not apply): the sources, locale,
// fonts and images, the page engine, and the PDF of what it placed. A flow
// stops at its 500th page (the document would then be refused; its pages
// are drawn all the same here), so past about 9,250 lines this measures the
// rows the engine still reads and builds beyond that page. What drawing does
// not read is dropped before it, as the render road does.
void BM_RenderLibrary(benchmark::State& state) {
  namespace p = vornask::pipeline;
  const p::Request request = library_request(static_cast<std::size_t>(state.range(0)));
  vb::reset_peak_rss();
  std::size_t pages = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto prepared = p::prepare_request(request, "render");
    if (!prepared) {
      state.SkipWithError(refusal(prepared.error()).c_str());
      break;
    }
    const vornask::layout::LayoutInput input{.template_ = prepared->sources.template_,
                                             .params = prepared->sources.params,
                                             .lang = prepared->lang,
                                             .fonts = prepared->fonts,
                                             .catalog = prepared->sources.catalog ? &*prepared->sources.catalog
                                                                                  : nullptr,
                                             .assets = prepared->assets};
    auto laid = vornask::layout::assemble::layout(input);
    p::keep_for_drawing(*prepared, laid.boxes);
    auto pdf = p::draw_pdf(laid.document, prepared->fonts, prepared->assets, {});
    if (!pdf) {
      state.SkipWithError("the PDF writer failed");
      break;
    }
    pages = laid.document.pages.size();
    bytes = pdf->pdf.size();
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["peak_rss_MiB"] = vb::peak_rss_mib();
  state.counters["params_MiB"] = static_cast<double>(request.params->size()) / (1 << 20);
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["pdf_MiB"] = static_cast<double>(bytes) / (1 << 20);
}


lt::TextBlock cell(std::string text, double x, double y, double size = 9) {
  lt::TextBlock b;
  b.style.edit().font_id = "latin";
  b.style.edit().fallback_ids = {"cjk"};
  b.style.edit().font_size = size;
  b.style.edit().line_height = size * 1.3;
  b.lines.push_back(lt::TextLine{.text = std::move(text), .x = x, .y = y, .width = 120});
  return b;
}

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
      const double y = 110 + r * 16.0;
      page.items.push_back(cell("Item " + std::to_string(r) + " 品目の説明", 44, y));
      page.items.push_back(cell(std::to_string(r % 7 + 1), 300, y));
      page.items.push_back(cell("¥" + std::to_string(1200 + r * 35), 380, y));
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
  const auto fonts = t::FontStore::load({vb::test_face("latin", "NotoSans-latin-subset.ttf"),
                                         vb::test_face("cjk", "NotoSansCJKjp-subset.otf")},
                                        "latin", {});
  const vornask::image::AssetStore assets;
  const lt::LayoutDocument doc = invoice(50);
  std::size_t size = 0;
  for (auto _ : state) {
    auto pdf = vornask::render::pdf::render_pdf(doc, *fonts, assets);
    size = pdf->size();
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["bytes"] = static_cast<double>(size);
}


// The same with the full BIZ UD Gothic face of the ja-JP pack (built by the
// setup under packs/fonts): subsetting a 4.6 MB face once per file.
void BM_RenderInvoice50PagesPackFont(benchmark::State& state) {
  const auto path = vb::source_dir() / "packs/fonts/biz-ud/BIZUDGothic-Regular.ttf";
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("packs/fonts is missing: run scripts/setup");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  const t::Bytes bytes(std::istreambuf_iterator<char>(in), {});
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

// With --benchmark_repetitions, the spread next to the median.
benchmark::internal::Benchmark* spread(benchmark::internal::Benchmark* b) {
  return b->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace

BENCHMARK(BM_Validate)->Arg(1000)->Arg(5000)->Arg(20000)->Apply([](auto* b) { spread(b); });
BENCHMARK(BM_ValidateTemplate1MiB)->Apply([](auto* b) { spread(b); });
// 9,000 lines are about 490 pages: the largest of these documents under the
// 500-page cap (20,000 lines would be refused).
BENCHMARK(BM_Render)->Arg(1000)->Arg(5000)->Arg(9000)->Apply([](auto* b) { spread(b); });
BENCHMARK(BM_RenderLibrary)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(90000)->Apply([](auto* b) { spread(b); });
BENCHMARK(BM_PreviewPage1)->Arg(1000)->Apply([](auto* b) { spread(b); });
BENCHMARK(BM_PreviewDrawPage1)->Arg(1000)->Apply([](auto* b) { spread(b); });
BENCHMARK(BM_RenderInvoice50Pages)->Apply([](auto* b) { spread(b); });
BENCHMARK(BM_RenderInvoice50PagesPackFont)->Apply([](auto* b) { spread(b); });
