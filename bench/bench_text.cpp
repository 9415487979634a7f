// Shaping and line breaking at the sizes an invoice uses, and loading the
// built-in locales' font packs. A 50-page invoice shapes a few thousand runs
// twice (layout and render), so one run should cost a few microseconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/sha256.hpp"
#include "text/linebreak.hpp"
#include "text/shape.hpp"
#include "text/store.hpp"
#include "text/vertical.hpp"

namespace t = vornask::text;

namespace {

// Drops the file name and then the bench directory from this file's path, which leaves the project
// root.
std::filesystem::path source_dir() { return std::filesystem::path(__FILE__).parent_path().parent_path(); }

t::Bytes read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return t::Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads the whole file into shared font data and makes a face from memory, without a FontStore.
// The file name serves as both fields of the face's info.
std::shared_ptr<const t::FontFace> face(const char* file) {
  const auto path = source_dir() / "tests/data/text/fonts" / file;
  return t::FontFace::from_bytes({file, file}, std::make_shared<const t::FontData>(read(path)));
}

// The chains hold raw pointers into the two faces above them, so the faces must be declared first,
// and the shared pointers must live as long as a chain is in use. Both chains hold the same faces;
// only the order of preference differs.
struct Fixture {
  std::shared_ptr<const t::FontFace> latin = face("NotoSans-latin-subset.ttf");
  std::shared_ptr<const t::FontFace> cjk = face("NotoSansCJKjp-subset.otf");
  std::vector<const t::FontFace*> chain{cjk.get(), latin.get()};
  std::vector<const t::FontFace*> latin_first{latin.get(), cjk.get()};
};

// The first call reads and parses the fonts. Each benchmark calls it before its loop, so that cost
// stays out of the timings.
const Fixture& fixture() {
  static const Fixture f;
  return f;
}

void BM_ShapeJapaneseRun(benchmark::State& state) {
  const auto& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(t::shape_run(f.chain, "請求書の合計金額は1,234円です。", 10, {}));
}
BENCHMARK(BM_ShapeJapaneseRun);

// With the Latin face first, the Japanese part of the text has to come from the second face, so
// the run is split between the two.
void BM_ShapeMixedRunWithFallback(benchmark::State& state) {
  const auto& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(t::shape_run(f.latin_first, "Invoice 請求書 No. 2024-001", 10, {}));
}
BENCHMARK(BM_ShapeMixedRunWithFallback);

void BM_WrapParagraph(benchmark::State& state) {
  const auto& f = fixture();
  std::string text;
  for (int i = 0; i < 10; ++i) text += "お支払いは請求書発行日から三十日以内に指定の銀行口座へお振込みください。";
  const t::WrapSpan span{text, f.chain, 10};
  for (auto _ : state) {
    benchmark::DoNotOptimize(t::wrap_spans_hung({&span, 1}, 200, t::HangingPunctuation::allow_end));
  }
  // The size is in UTF-8 bytes, three for each of these Japanese characters, so the reported rate
  // is about three times the characters per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WrapParagraph);

// A table cell: one short line that fits.
void BM_WrapCell(benchmark::State& state) {
  const auto& f = fixture();
  const t::WrapSpan span{"品目A-001 株式会社サンプル", f.chain, 10};
  for (auto _ : state) {
    benchmark::DoNotOptimize(t::wrap_spans_hung({&span, 1}, 200, t::HangingPunctuation::none));
  }
}
BENCHMARK(BM_WrapCell);

void BM_ArrangeColumn(benchmark::State& state) {
  const auto& f = fixture();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        t::arrange_vertical(f.chain, "「縦書き」の請求書、2024年12月", 10, t::TextOrientation::mixed, {}, 14));
  }
}
BENCHMARK(BM_ArrangeColumn);

// Every face the ja-JP locale loads (about 66 MB), read and hashed.
void BM_LoadJapanesePacks(benchmark::State& state) {
  const auto packs = source_dir() / "packs/fonts";
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  for (const char* pack : {"biz-ud", "ipamj-mincho", "noto-sans-mono"}) {
    // One missing pack ends the benchmark before any timing, since a partial set of faces would
    // give a time that cannot be compared.
    if (!std::filesystem::exists(packs / pack)) {
      state.SkipWithError("packs/fonts is not built (run scripts/setup)");
      return;
    }
    // Looks only at the pack's top directory and takes just the .ttf files. The file name without
    // its extension becomes the face id.
    for (const auto& e : std::filesystem::directory_iterator(packs / pack)) {
      if (e.path().extension() == ".ttf") files.emplace_back(e.path().stem().string(), e.path());
    }
  }
  // The expected digests are computed once, outside the loop, and shas[i] belongs to files[i];
  // neither list may be reordered alone.
  std::vector<std::string> shas;
  for (const auto& [id, path] : files) shas.push_back(vornask::platform::crypto::sha256_hex(read(path)));
  for (auto _ : state) {
    // Built anew on each pass because load is handed the vector by move, so filling it is part of
    // the measured time.
    std::vector<t::FaceSource> sources;
    for (std::size_t i = 0; i < files.size(); ++i) {
      sources.push_back(t::FaceSource{{files[i].first, files[i].first}, files[i].second, shas[i], false});
    }
    benchmark::DoNotOptimize(t::FontStore::load(std::move(sources), std::nullopt, {}));
  }
}
BENCHMARK(BM_LoadJapanesePacks)->Unit(benchmark::kMillisecond);

}  // namespace
