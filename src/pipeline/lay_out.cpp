/*
 * Carries a request from its texts to laid-out pages. prepare_request calls load_sources, then
 * gathers the locale pack, fonts and images; lay_out runs the page engine on the result, and
 * keep_for_drawing then frees what drawing does not need. Each stage returns at its first failure:
 * a StageFailure names the stage that broke, while Refused carries the diagnostics as JSON when at
 * least one is an error.
 */
#include "pipeline/lay_out.hpp"

#include "diagnostics/json.hpp"
#include "fontpack/resolve.hpp"
#include "image/prepare.hpp"
#include "layout/engine/entry.hpp"
#include "parse/definitions/definitions.hpp"
#include "parse/parse_template.hpp"
#include "pipeline/fs.hpp"
#include "validate/validate.hpp"

namespace vornask::pipeline {

std::expected<Sources, parse::CoreError> load_sources(const std::optional<std::string>& definitions,
                                                      std::string_view template_text, std::string_view params_text) {
  std::optional<parse::Definitions> defs;
  if (definitions) {
    auto parsed = parse::parse_definitions(*definitions);
    if (!parsed) return std::unexpected(std::move(parsed.error()));
    defs = std::move(*parsed);
  }
  auto tmpl = parse::parse_template(template_text);
  if (!tmpl) return std::unexpected(std::move(tmpl.error()));
  auto params = parse::parse_params(params_text);
  if (!params) return std::unexpected(std::move(params.error()));
  Sources sources{.template_ = std::move(*tmpl), .diagnostics = {}, .params = std::move(*params), .catalog = {}};
  // Runs on the texts already moved into sources. Without definitions the validator gets a null
  // pointer, and the catalog below stays empty.
  sources.diagnostics = validate::validate(defs ? &*defs : nullptr, sources.template_, &sources.params);
  if (defs) sources.catalog = parse::Catalog::from_definitions(*defs);
  return sources;
}

std::expected<Prepared, Failure> prepare_request(const Request& request, std::string_view step) {
  const auto params = request.require_params();
  if (!params) return std::unexpected(params.error());
  auto sources = load_sources(request.definitions, request.template_, *params);
  if (!sources) return std::unexpected(StageFailure{sources.error().to_string(), step, "parse"});
  // Errors stop the request before any pack, font or image is loaded; warnings go on with it.
  if (sources->diagnostics.has_errors()) {
    return std::unexpected(Refused{diagnostics::to_json(sources->diagnostics), step});
  }
  const std::string locale = resolve_locale_id(request.lang, sources->template_.defaults.locale);
  auto lang = load_locale_pack(locale, request.locale_dirs());
  if (!lang) return std::unexpected(StageFailure{lang.error().message(), step, "locale_pack"});
  const Dirs font_dirs = request.font_dirs();
  // The locale pack names the font packs, so it has to be loaded first.
  const auto specs = fontpack::resolve_face_specs(lang->font_pack_ids(), font_dirs);
  if (!specs) return std::unexpected(StageFailure{specs.error().text(), step, "font_pack"});
  auto fonts = text::FontStore::load_from_specs(*specs, *lang);
  if (!fonts) return std::unexpected(StageFailure{fonts.error().message, step, "font"});
  const auto policy = request.asset_policy();
  if (!policy) return std::unexpected(policy.error());
  image::Prepared images = image::prepare_assets(sources->template_, sources->params, *policy, request.assetsDir);
  // Moved out of sources, which is itself moved into the result below: later stages must read
  // Prepared::diagnostics, not the list inside Prepared::sources.
  diagnostics::Diagnostics found = std::move(sources->diagnostics);
  found.extend(std::move(images.diagnostics));
  // The validator's errors already returned above, so an error found here comes from the images.
  if (found.has_errors()) return std::unexpected(Refused{diagnostics::to_json(found), step});
  return Prepared{.sources = std::move(*sources),
                  .lang = std::move(*lang),
                  .fonts = std::move(*fonts),
                  .assets = std::move(images.store),
                  .diagnostics = std::move(found)};
}

std::expected<Laid, Failure> lay_out(const Prepared& prepared, std::string_view step) {
  // The catalog pointer refers into prepared, which must stay alive and unchanged while the engine
  // runs.
  const layout::LayoutInput input{.template_ = prepared.sources.template_,
                                  .params = prepared.sources.params,
                                  .lang = prepared.lang,
                                  .fonts = prepared.fonts,
                                  .catalog = prepared.sources.catalog ? &*prepared.sources.catalog : nullptr,
                                  .assets = prepared.assets};
  layout::assemble::LayoutResult result = layout::assemble::layout(input);
  // Copied because prepared is const and keeps its own list.
  diagnostics::Diagnostics found = prepared.diagnostics;
  found.extend(std::move(result.diagnostics));
  // Runs after the lists are joined, so a diagnostic reported by two stages appears once.
  found.dedup();
  if (found.has_errors()) return std::unexpected(Refused{diagnostics::to_json(found), step});
  return Laid{.document = std::move(result.document), .boxes = std::move(result.boxes), .diagnostics = std::move(found)};
}

// Call it only after lay_out, and take what is still wanted from the box index first. Assigning
// empty objects releases the old contents; fonts and assets stay in prepared, but it can no longer
// be laid out again.
void keep_for_drawing(Prepared& prepared, layout_tree::BoxIndex& boxes) {
  prepared.sources = Sources{};
  prepared.lang = LangPack{};
  prepared.diagnostics = diagnostics::Diagnostics{};
  boxes = layout_tree::BoxIndex{};
}

}  // namespace vornask::pipeline
