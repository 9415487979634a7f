// The render road's stages in their order, each failure with its kind and
// step.
#include <gtest/gtest.h>

#include <filesystem>

#include "pipeline/operations.hpp"
#include "support/temp_dir.hpp"
#include "support/test_font_pack.hpp"

namespace vornask::pipeline {
namespace {

// The image item names no source, which is enough for the render step to refuse it.
constexpr std::string_view image_without_source = "sections: {body: {type: flow, items: [{type: image}]}}";
constexpr std::string_view hello_template = "sections: {body: {type: flow, items: [{type: text, text: Hello}]}}";

// Fills in a request that renders without error for a good template, so each case below spoils
// only the fields it is about.
Request road_request(const vornask::testing::TestFontPack& pack, std::string_view tmpl) {
  Request r;
  r.template_ = std::string(tmpl);
  r.params = "{}";
  r.lang = "en-US";
  r.fontDirs = {pack.font_dir()};
  r.localeDirs = {pack.locale_dir()};
  return r;
}

// "kind step message" of a stage failure, "invalid_request message",
// "refused step", or "ok".
std::string road_answer(const Outcome& out) {
  if (out) return "ok";
  // The lambda states its return type because std::visit needs the same type from every
  // alternative, and some branches would otherwise return a `const char*`.
  return std::visit(
      [](const auto& f) -> std::string {
        using T = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<T, StageFailure>) {
          return std::string(f.kind) + " " + std::string(f.step) + " " + f.message;
        } else if constexpr (std::is_same_v<T, InvalidRequest>) {
          return "invalid_request " + f.message;
        } else if constexpr (std::is_same_v<T, Refused>) {
          return "refused " + std::string(f.step);
        } else {
          return "out_of_range";
        }
      },
      out.error());
}

// Requests with two faults prove the order. `refused` also has an unknown locale and an empty font
// directory, yet reports the refusal; `no_pack` also has a bad asset mode, yet reports the missing
// font pack. `bad_mode` keeps only the later fault, to show it is reported once the fonts load.
TEST(RenderRoad, StagesFailInOrder) {
  const vornask::testing::TestFontPack pack;
  const vornask::testing::TempDir empty;
  Request no_params = road_request(pack, hello_template);
  no_params.params.reset();
  Request not_yaml = road_request(pack, "sections: [");
  Request refused = road_request(pack, image_without_source);
  refused.lang = "fr-FR";  // never looked at: the validator refused first
  refused.fontDirs = {empty.path()};
  Request no_locale = road_request(pack, hello_template);
  no_locale.lang = "fr-FR";
  // The empty directory holds no `fr-fr.yml` and the locale is not built in, so the lookup has
  // nothing left to try.
  no_locale.localeDirs = {empty.path()};
  // A locale whose fonts come from a pack no font directory holds.
  const vornask::testing::TempDir locale;
  // The file is merged over the built-in `en-US`, so the locale stage passes and the fault
  // surfaces at the font stage.
  locale.write("en-us.yml", "id: en-US\nfonts: {uses: [missing-pack], default: x}\n");
  Request no_pack = road_request(pack, hello_template);
  no_pack.localeDirs = {locale.path()};
  no_pack.assetMode = "closed";  // checked only after the fonts
  Request bad_mode = road_request(pack, hello_template);
  bad_mode.assetMode = "closed";
  const Request hello = road_request(pack, hello_template);
  struct Case {
    // Only a pointer is kept, so the requests must stay alive until the loop below has run.
    const Request* request;
    std::string answer;
  };
  const Case cases[] = {
      {&no_params, "invalid_request `params` is required to lay out"},
      {&not_yaml, "parse render failed to parse YAML/JSON: did not find expected node content, while parsing a flow "
                  "node at line 2 column 1"},
      {&refused, "refused render"},
      {&no_locale, "locale_pack render locale `fr-FR` not found: not a builtin locale (ja-JP, en-US) and no "
                   "`fr-FR.yml` (lowercased) in the locale dirs (" +
                       empty.path().string() + ", packs/locale)"},
      {&no_pack, "font_pack render font pack `missing-pack` not found in any font dir"},
      {&bad_mode, "invalid_request `assetMode` must be \"open\" or \"bundled-only\""},
      {&hello, "ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(road_answer(render(*c.request)), c.answer);
}

}  // namespace
}  // namespace vornask::pipeline
