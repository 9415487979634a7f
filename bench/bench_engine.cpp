// The page engine's entry over whole documents: fifty pages of short lines
// with a page number in the footer (the shape of a long invoice), and one
// text cut over fifty pages. The text layout of each line is most of the cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "layout/engine/entry.hpp"
#include "parse/parse_template.hpp"
#include "test_fonts.hpp"

namespace l = vornask::layout;

namespace {

// 56 lines of 14 pt fill an A4 flow region.
constexpr std::size_t lines_per_page = 56, pages = 50;

std::string many_items() {
  std::string out = "sections:\n  footer: {items: [{type: page_number, box: {y: 780}}]}\n  body:\n    type: flow\n"
                    "    items:\n";
  for (std::size_t i = 0; i < lines_per_page * pages; ++i) {
    out += "      - {type: text, text: '品目 " + std::to_string(i) + " 数量 1 単価 1,200 円'}\n";
  }
  return out;
}

std::string one_tall_text() {
  std::string text;
  for (std::size_t i = 0; i < lines_per_page * pages; ++i) text += (i ? "\\n" : "") + std::string("明細行 ") + std::to_string(i);
  return "sections:\n  body:\n    type: flow\n    items:\n      - {type: text, text: \"" + text + "\"}\n";
}

struct Setup {
  explicit Setup(const std::string& yaml) : tmpl(vornask::parse::parse_template(yaml).value()) {}
  vornask::model::Template tmpl;
  vornask::parse::Value params = vornask::parse::parse_params("{}").value();
  vornask::formatter::LangPack lang = vornask::formatter::LangPack::builtin("ja-JP", std::nullopt).value().value();
  vornask::text::FontStore fonts = vornask::bench::test_fonts();
  vornask::image::AssetStore assets;
};

void run(benchmark::State& state, const Setup& s) {
  for (auto _ : state) {
    auto r = l::assemble::layout(l::LayoutInput{s.tmpl, s.params, s.lang, s.fonts, nullptr, s.assets});
    if (r.document.pages.size() != pages) state.SkipWithError("unexpected page count");
    benchmark::DoNotOptimize(r);
  }
}

void BM_FiftyPagesOfLines(benchmark::State& state) {
  static const Setup s(many_items());
  run(state, s);
}
BENCHMARK(BM_FiftyPagesOfLines)->Unit(benchmark::kMillisecond);

void BM_OneTextCutOverFiftyPages(benchmark::State& state) {
  static const Setup s(one_tall_text());
  run(state, s);
}
BENCHMARK(BM_OneTextCutOverFiftyPages)->Unit(benchmark::kMillisecond);

}  // namespace
