// The pages of a laid-out document as pixels: PNG files, or raw RGBA pages
// for library callers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <variant>
#include <vector>

#include "image/asset.hpp"
#include "layout_tree/tree.hpp"
#include "render_common/draw.hpp"
#include "text/store.hpp"

namespace vornask::render::png {

// No canvas is made above this many pixels.
inline constexpr std::uint64_t max_canvas_pixels = 64'000'000;

struct NoPages {
  friend bool operator==(const NoPages&, const NoPages&) = default;
};
struct BadScale {
  double scale;
  friend bool operator==(const BadScale&, const BadScale&) = default;
};
struct BadPageSize {
  double width, height;
  friend bool operator==(const BadPageSize&, const BadPageSize&) = default;
};
struct CanvasTooLarge {
  std::uint64_t width, height, cap;
  friend bool operator==(const CanvasTooLarge&, const CanvasTooLarge&) = default;
};
// The drawing rules' own failures, as this renderer reports them.
using render::UnknownFont;
using render::UnknownImage;
struct ImageUndecodable {
  std::string key, message;
  friend bool operator==(const ImageUndecodable&, const ImageUndecodable&) = default;
};
struct EncodeFailed {
  std::string message;
  friend bool operator==(const EncodeFailed&, const EncodeFailed&) = default;
};
struct PageOutOfRange {
  std::size_t index, count;
  friend bool operator==(const PageOutOfRange&, const PageOutOfRange&) = default;
};

struct RenderPngError {
  std::variant<NoPages, BadScale, BadPageSize, CanvasTooLarge, UnknownFont, UnknownImage, ImageUndecodable,
               EncodeFailed, PageOutOfRange>
      kind;
  std::string message() const;
  friend bool operator==(const RenderPngError&, const RenderPngError&) = default;
};

// One page as straight-alpha RGBA bytes, rows from the top.
struct RawPage {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  friend bool operator==(const RawPage&, const RawPage&) = default;
};

using Png = std::vector<std::uint8_t>;

// Every page at `scale` pixels per point, in page order.
std::expected<std::vector<Png>, RenderPngError> render_png(const layout_tree::LayoutDocument& document,
                                                           const text::FontStore& fonts,
                                                           const image::AssetStore& assets, double scale);
// Page `index` (from 0) only.
std::expected<Png, RenderPngError> render_png_page(const layout_tree::LayoutDocument& document,
                                                   const text::FontStore& fonts, const image::AssetStore& assets,
                                                   double scale, std::size_t index);
std::expected<std::vector<RawPage>, RenderPngError> render_raw(const layout_tree::LayoutDocument& document,
                                                               const text::FontStore& fonts,
                                                               const image::AssetStore& assets, double scale);
std::expected<RawPage, RenderPngError> render_raw_page(const layout_tree::LayoutDocument& document,
                                                       const text::FontStore& fonts, const image::AssetStore& assets,
                                                       double scale, std::size_t index);

}  // namespace vornask::render::png
