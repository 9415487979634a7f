#include "pipeline/draw.hpp"

#include "diagnostics/json.hpp"
#include "render_pdf/render.hpp"

namespace vornask::pipeline {

Outcome draw_pdf(const layout_tree::LayoutDocument& document, const text::FontStore& fonts,
                 const image::AssetStore& assets, const diagnostics::Diagnostics& remaining) {
  auto pdf = render::pdf::render_pdf(document, fonts, assets);
  if (!pdf) return std::unexpected(StageFailure{pdf.error().message(), "render", "pdf"});
  Output out;
  out.pdf = std::move(*pdf);
  out.json = "{\"pageCount\":" + std::to_string(document.pages.size()) + "}";
  out.diagnostics = diagnostics::to_json(remaining);
  return out;
}

}  // namespace vornask::pipeline
