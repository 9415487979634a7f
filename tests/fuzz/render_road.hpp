// The render road on fuzzed template texts: fixed data bound through fixed
// definitions, the committed test faces, a built-in locale; laid out, drawn
// as a PDF and as a small PNG of the first page. The answer holds every
// byte the road hands out, so two runs can be compared.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "check.hpp"
#include "diagnostics/json.hpp"
#include "image/prepare.hpp"
#include "pipeline/draw.hpp"
#include "pipeline/lay_out.hpp"
#include "pipeline/locale.hpp"
#include "platform/crypto/sha256.hpp"
#include "text/store.hpp"

namespace vornask::fuzz {

inline constexpr std::string_view render_definitions = R"(type: object
properties:
  title: {type: string}
  note: {type: string}
  show: {type: boolean}
  issued: {type: string, format: date}
  total: {type: number, format: currency, currency: JPY}
  customer:
    type: object
    properties:
      name: {type: string}
  rows:
    type: array
    items:
      type: object
      properties:
        name: {type: string}
        qty: {type: integer, minimum: 0}
        price: {type: number, format: currency, currency: JPY}
)";

inline constexpr std::string_view render_params = R"({
  "title": "請求書 Invoice",
  "note": "本日は漢字の日です。The quick brown fox jumps over the lazy dog.",
  "show": true,
  "issued": "2026-12-31",
  "total": 123456,
  "customer": {"name": "株式会社 東京本社"},
  "rows": [
    {"name": "商品 一", "qty": 1, "price": 150000},
    {"name": "Support hours", "qty": 5, "price": 8000},
    {"name": "消費税（月額）", "qty": 0, "price": 0.5},
    {"name": "", "qty": 12, "price": 20000}
  ]
})";

inline text::FaceSource render_face(std::string id, std::string family, std::string_view file) {
  const auto path = std::filesystem::path(VORNASK_SOURCE_DIR) / "tests/data/text/fonts" / file;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  require(!bytes.empty(), "the test face reads");
  return {text::FaceInfo{std::move(id), std::move(family)}, path, platform::crypto::sha256_hex(bytes), false};
}

// The Japanese and the Latin test faces, the Japanese one the default.
inline const text::FontStore& render_fonts() {
  static const text::FontStore store = [] {
    std::vector<text::FaceSource> faces{render_face("gothic", "Gothic", "NotoSansCJKjp-subset.otf"),
                                        render_face("sans", "Sans", "NotoSans-latin-subset.ttf")};
    auto loaded = text::FontStore::load(std::move(faces), "gothic", {"sans"});
    require(loaded.has_value(), "the test faces load");
    return std::move(*loaded);
  }();
  return store;
}

// A diagnostics JSON whose every message is one UTF-8 line; its codes in
// order, joined by ", ".
inline std::string require_diagnostics(std::string_view text) {
  const auto value = require_json(text, "the diagnostics JSON");
  const auto* root = std::get_if<platform::json::Object>(&value.v);
  require(root != nullptr && root->contains("items"), "the diagnostics JSON holds items");
  const auto* items = std::get_if<platform::json::Array>(&root->at("items").v);
  require(items != nullptr, "the diagnostics items are a list");
  std::string codes;
  for (const auto& item : *items) {
    const auto* object = std::get_if<platform::json::Object>(&item.v);
    require(object != nullptr && object->contains("message") && object->contains("code"),
            "a diagnostic has a code and a message");
    const auto* message = std::get_if<std::string>(&object->at("message").v);
    const auto* code = std::get_if<std::string>(&object->at("code").v);
    require(message != nullptr && code != nullptr, "a diagnostic's code and message are texts");
    require_line(*message, "a diagnostic message on one UTF-8 line");
    codes += (codes.empty() ? "" : ", ") + *code;
  }
  return codes;
}

// What the road hands out: a short account (the stage that ended it, the
// page count and the diagnostics' codes) and every byte of its output.
struct RoadAnswer {
  std::string summary;
  std::string bytes;
};

// What a failed stage hands out, held to the same rules as the C boundary's.
inline std::string failure_text(const pipeline::Failure& failure) {
  if (const auto* refused = std::get_if<pipeline::Refused>(&failure)) {
    return "refused: " + require_diagnostics(refused->diagnostics);
  }
  if (const auto* stage = std::get_if<pipeline::StageFailure>(&failure)) {
    require_line(stage->message, "a stage failure message on one UTF-8 line");
    return "failed " + std::string(stage->kind) + ": " + stage->message;
  }
  if (std::holds_alternative<pipeline::OutOfRange>(failure)) return "out of range";
  broken("no request failure past the request");
}

// The road for one template text: the PDF, then the PNG of page 0 at `scale`.
inline RoadAnswer rendered(std::string_view template_text, double scale = 0.25) {
  auto sources = pipeline::load_sources(std::string(render_definitions), template_text, render_params);
  if (!sources) {
    const std::string message = sources.error().to_string();
    require_line(message, "a parse error on one UTF-8 line");
    return {"parse: " + message, {}};
  }
  const std::string validated = diagnostics::to_json(sources->diagnostics);
  const std::string validator_codes = require_diagnostics(validated);
  if (sources->diagnostics.has_errors()) return {"refused: " + validator_codes, validated};
  // The template's own locale when it is built in, else Japanese.
  auto lang = pipeline::load_pack(pipeline::resolve_locale_id(std::nullopt, sources->template_.defaults.locale),
                                  std::nullopt);
  if (!lang) lang = pipeline::load_pack("ja-JP", std::nullopt);
  require(lang.has_value(), "a built-in locale loads");
  image::Prepared images = image::prepare_assets(sources->template_, sources->params, {}, std::nullopt);
  diagnostics::Diagnostics found = std::move(sources->diagnostics);
  found.extend(std::move(images.diagnostics));
  if (found.has_errors()) {
    const std::string text = diagnostics::to_json(found);
    return {"refused: " + require_diagnostics(text), text};
  }
  const pipeline::Prepared prepared{.sources = std::move(*sources),
                                    .lang = std::move(*lang),
                                    .fonts = render_fonts(),
                                    .assets = std::move(images.store),
                                    .diagnostics = std::move(found)};
  const auto laid = pipeline::lay_out(prepared, "render");
  if (!laid) return {failure_text(laid.error()), {}};
  RoadAnswer answer;
  const auto pdf = pipeline::draw_pdf(laid->document, prepared.fonts, prepared.assets, laid->diagnostics);
  if (pdf) {
    (void)require_json(pdf->json, "the page count JSON");
    answer.summary = "pages " + std::to_string(laid->document.pages.size()) + ": " + require_diagnostics(pdf->diagnostics);
    answer.bytes = pdf->json + pdf->diagnostics + std::string(pdf->pdf.begin(), pdf->pdf.end());
  } else {
    answer.summary = failure_text(pdf.error());
  }
  if (laid->document.pages.empty()) return answer;
  const auto png = pipeline::draw_png(laid->document, prepared.fonts, prepared.assets, scale, 0, laid->diagnostics);
  if (!png) {
    answer.summary += "; preview " + failure_text(png.error());
    return answer;
  }
  require(png->pages.size() == 1, "one page drawn");
  answer.bytes += std::string(png->pages[0].begin(), png->pages[0].end());
  return answer;
}

}  // namespace vornask::fuzz
