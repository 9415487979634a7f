/*
 * Runs the PDF or PNG renderer over a finished layout and packs its bytes, with the remaining
 * diagnostics as JSON, into an Output. A renderer's error becomes a StageFailure, and a bad page
 * index is caught before the PNG renderer is called.
 */
#include "pipeline/draw.hpp"

#include "diagnostics/json.hpp"
#include "render_pdf/render.hpp"
#include "render_png/render.hpp"

namespace vornask::pipeline {

Outcome draw_pdf(const layout_tree::LayoutDocument& document, const text::FontStore& fonts,
                 const image::AssetStore& assets, const diagnostics::Diagnostics& remaining) {
  auto pdf = render::pdf::render_pdf(document, fonts, assets);
  if (!pdf) return std::unexpected(StageFailure{pdf.error().message(), "render", "pdf"});
  Output out;
  out.pdf = std::move(*pdf);
  // Three pages give {"pageCount":3}.
  out.json = "{\"pageCount\":" + std::to_string(document.pages.size()) + "}";
  out.diagnostics = diagnostics::to_json(remaining);
  return out;
}

Outcome draw_png(const layout_tree::LayoutDocument& document, const text::FontStore& fonts,
                 const image::AssetStore& assets, std::optional<double> scale, std::optional<std::size_t> page_index,
                 const diagnostics::Diagnostics& remaining) {
  Output out;
  // Filled before the branch, so the single-page and all-pages returns both carry it.
  out.diagnostics = diagnostics::to_json(remaining);
  const double s = scale.value_or(2.0);
  const auto failed = [](const render::png::RenderPngError& e) {
    return std::unexpected(StageFailure{e.message(), "preview", "raster"});
  };
  if (page_index) {
    // Indexes start at 0: with three pages 0 to 2 pass and 3 is refused, and a document without
    // pages refuses every index.
    if (*page_index >= document.pages.size()) {
      return std::unexpected(OutOfRange{*page_index, document.pages.size()});
    }
    auto png = render::png::render_png_page(document, fonts, assets, s, *page_index);
    if (!png) return failed(png.error());
    out.pages.push_back(std::move(*png));
    return out;
  }
  auto pngs = render::png::render_png(document, fonts, assets, s);
  if (!pngs) return failed(pngs.error());
  out.pages = std::move(*pngs);
  return out;
}

}  // namespace vornask::pipeline
