// The last stage of the render road: the PDF of a laid-out document.
#pragma once

#include "diagnostics/diagnostic.hpp"
#include "image/asset.hpp"
#include "layout_tree/tree.hpp"
#include "pipeline/outcome.hpp"
#include "text/store.hpp"

namespace vornask::pipeline {

// The PDF bytes, {"pageCount":n} and the diagnostics that remain (warnings
// and infos); a renderer failure is kind "pdf" at step "render".
Outcome draw_pdf(const layout_tree::LayoutDocument& document, const text::FontStore& fonts,
                 const image::AssetStore& assets, const diagnostics::Diagnostics& remaining);

}  // namespace vornask::pipeline
