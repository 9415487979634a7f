// The last stages of the render and preview roads: a laid-out document as
// a PDF, or as PNG pages.
#pragma once

#include <cstddef>
#include <optional>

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

// The PNG of page `page_index`, or of every page in order, at `scale`
// (2 when absent), with the diagnostics that remain; an index not below the
// page count is out of range, a renderer failure kind "raster" at step
// "preview".
Outcome draw_png(const layout_tree::LayoutDocument& document, const text::FontStore& fonts,
                 const image::AssetStore& assets, std::optional<double> scale, std::optional<std::size_t> page_index,
                 const diagnostics::Diagnostics& remaining);

}  // namespace vornask::pipeline
