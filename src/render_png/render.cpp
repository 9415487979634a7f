/*
 * Renders a laid-out document to PNG files or raw RGBA pages, for all pages or a single one. The
 * four public functions differ only in which template they use and which finishing step they pass.
 * A template starts one `RenderRun`, has it rasterize a page's items to a canvas and gives that
 * canvas to the finishing step, which makes the result. Errors from any of these stages are
 * returned as they are, and the first one ends the call.
 */
#include "render_png/render.hpp"

#include "render_common/number.hpp"
#include "render_png/run.hpp"

namespace vornask::render::png {

namespace lt = layout_tree;

// The last branch serves `PageOutOfRange`, so a new alternative needs its own branch before it.
// The pixel cap in the text comes from the error value, not from the constant.
std::string RenderPngError::message() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, NoPages>) {
          return "layout document has no pages";
        } else if constexpr (std::is_same_v<T, BadScale>) {
          return "scale " + plain_number(v.scale) + " is not a positive finite number";
        } else if constexpr (std::is_same_v<T, BadPageSize>) {
          return "page size " + plain_number(v.width) + "x" + plain_number(v.height) + "pt is not positive";
        } else if constexpr (std::is_same_v<T, CanvasTooLarge>) {
          return "canvas " + std::to_string(v.width) + "x" + std::to_string(v.height) + "px exceeds the " +
                 std::to_string(v.cap) + " pixel cap";
        } else if constexpr (std::is_same_v<T, UnknownFont>) {
          return "layout references unknown font `" + v.id + "`";
        } else if constexpr (std::is_same_v<T, UnknownImage>) {
          return "layout references unknown image asset `" + v.key + "`";
        } else if constexpr (std::is_same_v<T, ImageUndecodable>) {
          return "image asset `" + v.key + "` could not be decoded: " + v.message;
        } else if constexpr (std::is_same_v<T, EncodeFailed>) {
          return "failed to encode PNG: " + v.message;
        } else {
          return "page index " + std::to_string(v.index) + " is out of range (document has " +
                 std::to_string(v.count) + " pages)";
        }
      },
      kind);
}

namespace {

// The pages of a run, each canvas turned into `Out` by `finish` and
// dropped before the next is drawn.
template <class Out, class Finish>
std::expected<std::vector<Out>, RenderPngError> all_pages(const lt::LayoutDocument& document,
                                                          const text::FontStore& fonts,
                                                          const image::AssetStore& assets, double scale,
                                                          Finish finish) {
  // One run serves every page. If a page fails, the results already collected are discarded and
  // only the error is returned.
  auto run = RenderRun::start(document, fonts, assets, scale);
  if (!run) return std::unexpected(std::move(run.error()));
  std::vector<Out> out;
  out.reserve(document.pages.size());
  for (const lt::LayoutPage& page : document.pages) {
    auto canvas = run->rasterize(page.items);
    if (!canvas) return std::unexpected(std::move(canvas.error()));
    // The canvas is lent to `finish` and stays owned here until the end of the pass, so what
    // `finish` returns must not refer to it.
    auto done = finish(canvas->get());
    if (!done) return std::unexpected(std::move(done.error()));
    out.push_back(std::move(*done));
  }
  return out;
}

// Draws just the requested page. `finish` must return the `expected` type of this function or one
// that converts to it, since its result is passed straight on.
template <class Out, class Finish>
std::expected<Out, RenderPngError> one_page(const lt::LayoutDocument& document, const text::FontStore& fonts,
                                            const image::AssetStore& assets, double scale, std::size_t index,
                                            Finish finish) {
  auto run = RenderRun::start(document, fonts, assets, scale);
  if (!run) return std::unexpected(std::move(run.error()));
  // Checked after the run has started, so a failure to start is reported ahead of a bad index.
  // With three pages the valid indexes are 0 to 2, and 3 gives "page index 3 is out of range
  // (document has 3 pages)".
  if (index >= document.pages.size()) {
    return std::unexpected(RenderPngError{PageOutOfRange{index, document.pages.size()}});
  }
  auto canvas = run->rasterize(document.pages[index].items);
  if (!canvas) return std::unexpected(std::move(canvas.error()));
  return finish(canvas->get());
}

// Gives `raw_pixels` the form the templates need from a finishing step: a canvas in, and a page or
// a `RenderPngError` out.
std::expected<RawPage, RenderPngError> raw(cairo_surface_t* canvas) { return raw_pixels(canvas); }

}  // namespace

// The result has one entry per page, so entry 0 is the first page; an encoding failure on a later
// page still loses the whole list.
std::expected<std::vector<Png>, RenderPngError> render_png(const lt::LayoutDocument& document,
                                                           const text::FontStore& fonts,
                                                           const image::AssetStore& assets, double scale) {
  return all_pages<Png>(document, fonts, assets, scale, encode);
}

// Other pages are not drawn, so a fault in their items, such as an unknown font, does not show
// here.
std::expected<Png, RenderPngError> render_png_page(const lt::LayoutDocument& document, const text::FontStore& fonts,
                                                   const image::AssetStore& assets, double scale, std::size_t index) {
  return one_page<Png>(document, fonts, assets, scale, index, encode);
}

std::expected<std::vector<RawPage>, RenderPngError> render_raw(const lt::LayoutDocument& document,
                                                               const text::FontStore& fonts,
                                                               const image::AssetStore& assets, double scale) {
  // Holds the uncompressed pixels of all pages at once, four bytes each: a page of 1000 by 1000
  // pixels takes 4,000,000 bytes. `render_raw_page` keeps that to a single page.
  return all_pages<RawPage>(document, fonts, assets, scale, raw);
}

std::expected<RawPage, RenderPngError> render_raw_page(const lt::LayoutDocument& document,
                                                       const text::FontStore& fonts, const image::AssetStore& assets,
                                                       double scale, std::size_t index) {
  return one_page<RawPage>(document, fonts, assets, scale, index, raw);
}

}  // namespace vornask::render::png
