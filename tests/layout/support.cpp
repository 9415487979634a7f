/*
 * Turns YAML templates and JSON params into a layout context or a finished layout, and flattens
 * the results into strings and JSON that tests can compare. Fixture reads its inputs through
 * helpers that record a test failure on bad input and carry on with a fallback. A test then either
 * calls the fixture's ctx directly or hands the fixture to lay_out, which runs the layout entry
 * over the same inputs.
 */
#include "support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "authoring/inspect/inspect.hpp"
#include "platform/crypto/sha256.hpp"
#include "layout/engine/place.hpp"
#include "parse/parse_template.hpp"
#include "support/inspect.hpp"

namespace vornask::layout::testing {
namespace {

// ADD_FAILURE is used because the fatal ASSERT macros need a function returning void. The test is
// marked failed but goes on with the empty template, which therefore has to parse itself.
model::Template read_template(std::string_view yaml) {
  auto t = parse::parse_template(yaml);
  if (!t) {
    ADD_FAILURE() << "template does not read: " << t.error().to_string();
    return parse::parse_template(empty_template).value();
  }
  return std::move(*t);
}

parse::Value read_params(std::string_view json) {
  auto p = parse::parse_params(json);
  if (!p) {
    ADD_FAILURE() << "params do not read: " << p.error().to_string();
    return parse::Value(platform::json::Object{});
  }
  return std::move(*p);
}

formatter::LangPack read_lang(std::string_view id) {
  auto pack = formatter::LangPack::builtin(id, std::nullopt);
  // The result is nested: the outer test catches an error, the inner one a lookup that found no
  // pack. The inner value may be read only once the outer one is known to be there.
  if (!pack || !*pack) {
    ADD_FAILURE() << "no built-in pack " << id;
    return formatter::LangPack::builtin("ja-JP", std::nullopt).value().value();
  }
  return std::move(**pack);
}

text::FaceSource face_source(std::string id, std::string family, std::string_view file) {
  const auto path = std::filesystem::path(VORNASK_TEST_DATA) / "text" / "fonts" / file;
  std::ifstream in(path, std::ios::binary);
  // The empty braces are the end-of-stream iterator, so this reads the whole file; binary mode
  // keeps the digest over its exact bytes.
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  return {text::FaceInfo{std::move(id), std::move(family)}, path, platform::crypto::sha256_hex(bytes), false};
}

}  // namespace

text::FontStore test_fonts() {
  std::vector<text::FaceSource> sources{face_source("gothic", "Gothic", "NotoSansCJKjp-subset.otf"),
                                        face_source("sans", "Sans", "NotoSans-latin-subset.ttf")};
  auto store = text::FontStore::load(std::move(sources), "gothic", {});
  if (!store) {
    ADD_FAILURE() << store.error().message;
    return {};
  }
  return std::move(*store);
}

// Members are initialized in the order the class declares them, not the order written here. ctx
// has to stay declared last, because it is built from the five members before it.
Fixture::Fixture(Inputs inputs)
    : template_(read_template(inputs.template_yaml)),
      params(read_params(inputs.params_json)),
      lang(read_lang(inputs.locale)),
      fonts(std::move(inputs.fonts)),
      assets(std::move(inputs.assets)),
      ctx(LayoutInput{template_, params, lang, fonts, nullptr, assets}, root_style(template_)) {}

std::vector<std::string> texts(const Diagnostics& d) {
  std::vector<std::string> out;
  for (const auto& item : d.items) {
    std::string line = std::string(item.code.as_str()) + ": " + item.message;
    if (item.path) line += " (at " + *item.path + ")";
    out.push_back(std::move(line));
  }
  return out;
}

std::vector<std::string> line_texts(const Atom& atom) {
  std::vector<std::string> out;
  for (const LayoutItem& item : atom.items) {
    if (const auto* block = std::get_if<layout_tree::TextBlock>(&item.v)) {
      for (const auto& line : block->lines) out.push_back(line.text);
    }
  }
  return out;
}

// Both the document and the box index start with one empty page, which the pages[0] accesses rely
// on. Nothing breaks to a second page, however tall the stack gets.
std::string page_json(std::span<const Atom> atoms) {
  layout_tree::LayoutDocument doc{.page_width = 595.28, .page_height = 841.89, .pages = {{}}, .metadata = {}};
  layout_tree::BoxIndex boxes{{{}}};
  double y = 0;
  for (const Atom& atom : atoms) {
    // Items and boxes move by the same offset, so they stay aligned. With heights 30 and 20, the
    // third atom lands at y = 50.
    for (auto& item : translate(atom.items, y)) doc.pages[0].items.push_back(std::move(item));
    for (const PlacedBox& b : atom.boxes) boxes.pages[0].push_back(b.shifted(y));
    y += atom.height;
  }
  return vornask::testing::without_engine(authoring::inspect::inspect_json(doc, boxes));
}

std::string page_json(const Atom& atom) { return page_json(std::span<const Atom>(&atom, 1)); }

// Works from the fixture's inputs, not its ctx: changes a test made to ctx.style have no effect,
// and diagnostics are found in the returned result.
assemble::LayoutResult lay_out(const Fixture& f) {
  return assemble::layout(LayoutInput{f.template_, f.params, f.lang, f.fonts, nullptr, f.assets});
}

assemble::LayoutResult lay_out_body(std::string_view type, const std::string& items, std::string params) {
  // No fonts or assets are given, so the layout runs with the empty default stores.
  Fixture f({.template_yaml = "sections:\n  body:\n    type: " + std::string(type) + "\n    items:\n" + items,
             .params_json = std::move(params)});
  return lay_out(f);
}

std::string layout_json(const assemble::LayoutResult& laid) {
  return vornask::testing::without_engine(authoring::inspect::inspect_json(laid.document, laid.boxes, laid.margins));
}

}  // namespace vornask::layout::testing
