// What layout tests stand on: a context over a template written in YAML, and
// the inspection JSON of atoms laid on one page.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "image/asset.hpp"
#include "layout/engine/ctx.hpp"
#include "layout/engine/entry.hpp"
#include "model/template.hpp"
#include "parse/params.hpp"
#include "text/store.hpp"

namespace vornask::layout::testing {

// The committed test faces, loaded by explicit path: "gothic" (family
// Gothic, the Japanese subset; the default face) and "sans" (family Sans,
// the Latin subset, regular upright only).
text::FontStore test_fonts();

// A template with an empty flow body.
inline constexpr std::string_view empty_template = "sections:\n  body:\n    type: flow\n    items: []\n";

struct Inputs {
  std::string template_yaml{empty_template};
  std::string params_json = "{}";
  std::string locale = "ja-JP";  // a built-in pack
  text::FontStore fonts{};
  image::AssetStore assets{};
};

// The inputs read (a template or params that do not read fail the test) and
// a context over them with the root style, which is the template's
// `defaults.style` over the root defaults. Not movable: the context borrows
// the inputs.
class Fixture {
 public:
  explicit Fixture(Inputs inputs = {});
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  model::Template template_;
  parse::Value params;
  formatter::LangPack lang;
  text::FontStore fonts;
  image::AssetStore assets;
  Ctx ctx;
};

// "code: message (at path)" of every diagnostic, in order ("(at path)" only
// when it has one).
std::vector<std::string> texts(const Diagnostics& d);

// The text of every line of the atom's text blocks, in paint order.
std::vector<std::string> line_texts(const Atom& atom);

// The inspection JSON, without the engine information, of one 595.28 x
// 841.89 page (A4) holding the atoms stacked from its top, each moved down
// by the heights of those before it; no page margins.
std::string page_json(std::span<const Atom> atoms);
std::string page_json(const Atom& atom);

// The fixture's inputs laid out through the layout entry.
assemble::LayoutResult lay_out(const Fixture& f);
// A body of the given type ("flow" or "absolute") holding the items (YAML
// sequence entries, each "      - {...}\n"), laid out through the entry.
assemble::LayoutResult lay_out_body(std::string_view type, const std::string& items, std::string params = "{}");
// The inspection JSON of a layout, without the engine information.
std::string layout_json(const assemble::LayoutResult& laid);

}  // namespace vornask::layout::testing
