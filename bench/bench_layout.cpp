// Text blocks as layout sets them: one short line (the most common item of
// an invoice), a wrapped paragraph with ruby, and a table cell's block. A
// 50-page invoice lays out a few thousand of these, so each should cost
// microseconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/engine/ctx.hpp"
#include "parse/parse_template.hpp"
#include "test_fonts.hpp"

namespace l = vornask::layout;

namespace {

// The order of the two items matters: the benchmarks pick them by position, 0 for the short line
// and 1 for the paragraph. Setup's params fill {no}, so the first reads "請求書 No. 2024-0042".
constexpr const char* text_template = R"(sections:
  body:
    type: flow
    items:
      - {type: text, text: '請求書 No. {no}', box: {w: 200}}
      - type: text
        text: 東京都千代田区丸の内一丁目の株式会社見本商事様より、令和六年四月分の御請求を下記の通り申し上げます。お支払期限までに指定の銀行口座へお振込み下さいますようお願い申し上げます。
        box: {w: 180}
        ruby: [{base: 東京都, text: とうきょうと}, {base: 見本, text: みほん}, {base: 御請求, text: ごせいきゅう}]
)";

// Members are initialised in the order they are declared. ctx is built from the template, params,
// language pack, fonts and assets, so it has to stay below them.
struct Setup {
  vornask::model::Template tmpl = vornask::parse::parse_template(text_template).value();
  vornask::parse::Value params = vornask::parse::parse_params(R"({"no": "2024-0042"})").value();
  vornask::formatter::LangPack lang = vornask::formatter::LangPack::builtin("ja-JP", std::nullopt).value().value();
  vornask::text::FontStore fonts = vornask::bench::test_fonts();
  vornask::image::AssetStore assets;
  l::Ctx ctx{l::LayoutInput{tmpl, params, lang, fonts, nullptr, assets}, l::root_style(tmpl)};

  // The result of get_if is dereferenced unchecked, so i must be the position of a text item, here
  // 0 or 1.
  const vornask::model::TextItem& item(std::size_t i) const {
    return *tmpl.sections.body.items()[i].get_if<vornask::model::TextItem>();
  }
};

// Built on the first call, ahead of the caller's timed loop, and then shared by the benchmarks. It
// is not const because they clear the diagnostics in ctx.
Setup& setup() {
  static Setup s;
  return s;
}

constexpr l::Region region{.height = 800, .x = 0, .width = 500};

void BM_TextAtomOneLine(benchmark::State& state) {
  auto& s = setup();
  for (auto _ : state) benchmark::DoNotOptimize(s.ctx.text_atom(s.item(0), region));
  // ctx outlives this benchmark, so what the iterations left in its diagnostics is dropped before
  // another one uses it.
  s.ctx.diagnostics.items.clear();
}
BENCHMARK(BM_TextAtomOneLine);

void BM_TextAtomParagraphWithRuby(benchmark::State& state) {
  auto& s = setup();
  for (auto _ : state) benchmark::DoNotOptimize(s.ctx.text_atom(s.item(1), region));
  s.ctx.diagnostics.items.clear();
}
BENCHMARK(BM_TextAtomParagraphWithRuby);

void BM_TextBlockCell(benchmark::State& state) {
  auto& s = setup();
  const l::ComputedStyle style;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.ctx.text_block("¥1,234,567", style, 0, 80, 20, l::Edges{4, 4, 4, 4}, std::nullopt));
  }
}
BENCHMARK(BM_TextBlockCell);

}  // namespace
