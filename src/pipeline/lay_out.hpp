// The road render and preview share: the request's texts parsed and
// validated, the locale and its pack, the font packs and fonts, the asset
// policy, the images and the layout, in that order; the first failing stage
// ends it.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "diagnostics/diagnostic.hpp"
#include "image/asset.hpp"
#include "layout_tree/box_index.hpp"
#include "layout_tree/tree.hpp"
#include "model/template.hpp"
#include "parse/catalog/catalog.hpp"
#include "parse/error.hpp"
#include "parse/params.hpp"
#include "pipeline/locale.hpp"
#include "pipeline/outcome.hpp"
#include "pipeline/request.hpp"
#include "text/store.hpp"

namespace vornask::pipeline {

// The three texts, parsed and validated.
struct Sources {
  model::Template template_;
  diagnostics::Diagnostics diagnostics;  // the validator's, errors included
  parse::Value params;
  std::optional<parse::Catalog> catalog;  // when the request has definitions
};

// Definitions (when given), template and params parsed in that order, the
// first parse error returned; then the validator over all three.
std::expected<Sources, parse::CoreError> load_sources(const std::optional<std::string>& definitions,
                                                      std::string_view template_text, std::string_view params_text);

// Everything layout needs, made by the stages before it.
struct Prepared {
  Sources sources;
  LangPack lang;
  text::FontStore fonts;
  image::AssetStore assets;
  diagnostics::Diagnostics diagnostics;  // the validator's and the images', none an error
};

// The stages up to the images, failures carrying `step` ("render" or
// "preview") where the step is the operation's.
std::expected<Prepared, Failure> prepare_request(const Request& request, std::string_view step);

// The pages of a prepared request.
struct Laid {
  layout_tree::LayoutDocument document;
  layout_tree::BoxIndex boxes;
  diagnostics::Diagnostics diagnostics;  // every stage's, duplicates dropped, none an error
};

// The page engine over the prepared request; its diagnostics join the earlier
// stages' and the list loses its duplicates, once. An error among them
// refuses the document at `step`.
std::expected<Laid, Failure> lay_out(const Prepared& prepared, std::string_view step);

// Drawing reads the pages, the faces and the images only: the parsed
// template, the params tree, the catalog, the locale pack, the earlier
// stages' diagnostics and the box index are dropped before it starts, where
// its own allocations can reuse them.
void keep_for_drawing(Prepared& prepared, layout_tree::BoxIndex& boxes);

}  // namespace vornask::pipeline
