#include "render_png/run.hpp"

#include <bit>
#include <cmath>
#include <limits>

#include "platform/png/write.hpp"
#include "render_common/draw.hpp"
#include "render_common/number.hpp"
#include "render_png/surface.hpp"

namespace vornask::render::png {

namespace lt = layout_tree;

namespace {

// cairo's image surfaces hold at most this many pixels a side.
constexpr std::uint64_t max_cairo_side = 32767;

bool positive_finite64(double v) { return v > 0 && std::isfinite(v); }

// ceil(v) as a count, saturating at the top of the range.
std::uint64_t pixel_count(double v) {
  const double c = std::ceil(v);
  if (!(c < 18446744073709551616.0)) return std::numeric_limits<std::uint64_t>::max();
  return c > 0 ? static_cast<std::uint64_t>(c) : 0;
}

RenderPngError from_draw(DrawError e) {
  return std::visit(
      [](auto&& v) -> RenderPngError {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, SurfaceFailure>) {
          return {ImageUndecodable{std::move(v.key), std::move(v.message)}};
        } else {
          return {std::move(v)};
        }
      },
      std::move(e));
}

struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

}  // namespace

std::size_t GlyphCache::Hash::operator()(const KeyView& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.face_id);
  h ^= std::hash<std::uint64_t>{}(k.size_bits) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= std::hash<std::uint32_t>{}(k.gid) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

const std::optional<Path>& GlyphCache::outline(const text::FontFace& face, std::string_view face_id,
                                               std::uint32_t gid, double size) {
  const KeyView key{face_id, gid, std::bit_cast<std::uint64_t>(size)};
  if (const auto it = outlines_.find(key); it != outlines_.end()) return it->second;
  std::optional<Path> path;
  if (const auto cmds = face.glyph_path(gid, size)) path = build_path(*cmds);
  return outlines_.emplace(Key{std::string(face_id), gid, key.size_bits}, std::move(path)).first->second;
}

std::expected<RenderRun, RenderPngError> RenderRun::start(const lt::LayoutDocument& document,
                                                          const text::FontStore& fonts,
                                                          const image::AssetStore& assets, double scale) {
  if (document.pages.empty()) return std::unexpected(RenderPngError{NoPages{}});
  if (!positive_finite64(scale)) return std::unexpected(RenderPngError{BadScale{scale}});
  if (!positive_finite64(document.page_width) || !positive_finite64(document.page_height)) {
    return std::unexpected(RenderPngError{BadPageSize{document.page_width, document.page_height}});
  }
  const std::uint64_t w = pixel_count(document.page_width * scale);
  const std::uint64_t h = pixel_count(document.page_height * scale);
  const bool overflows = h != 0 && w > std::numeric_limits<std::uint64_t>::max() / h;
  if (overflows || w * h > max_canvas_pixels) {
    return std::unexpected(RenderPngError{CanvasTooLarge{w, h, max_canvas_pixels}});
  }
  return RenderRun(fonts, assets, scale, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
}

std::expected<Canvas, RenderPngError> RenderRun::rasterize(std::span<const lt::LayoutItem> items) {
  const auto too_large = [&] {
    return std::unexpected(RenderPngError{CanvasTooLarge{width_, height_, max_canvas_pixels}});
  };
  if (width_ == 0 || height_ == 0 || width_ > max_cairo_side || height_ > max_cairo_side) return too_large();
  Canvas canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width_), static_cast<int>(height_)));
  if (cairo_surface_status(canvas.get()) != CAIRO_STATUS_SUCCESS) return too_large();
  std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(canvas.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_scale(cr.get(), scale_, scale_);
  CanvasSurface surface(cr.get(), glyphs_);
  if (auto drawn = draw_items(surface, items, *fonts_, *assets_, 0); !drawn) {
    return std::unexpected(from_draw(std::move(drawn.error())));
  }
  cr.reset();
  cairo_surface_flush(canvas.get());
  return canvas;
}

namespace {

// Each pixel with its alpha divided out, as R, G, B, A; `alpha` false
// leaves the alpha byte out.
template <bool alpha>
void unpremultiply(cairo_surface_t* canvas, std::vector<std::uint8_t>& out) {
  const int w = cairo_image_surface_get_width(canvas);
  const int h = cairo_image_surface_get_height(canvas);
  const int stride = cairo_image_surface_get_stride(canvas);
  const unsigned char* data = cairo_image_surface_get_data(canvas);
  constexpr std::size_t n = alpha ? 4 : 3;
  out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * n);
  std::uint8_t* o = out.data();
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x, o += n) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      const auto channel = [a](std::uint32_t c) -> std::uint8_t {
        if (a == 255) return static_cast<std::uint8_t>(c);
        if (a == 0) return 0;
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
      };
      o[0] = channel(p >> 16 & 0xFF);
      o[1] = channel(p >> 8 & 0xFF);
      o[2] = channel(p & 0xFF);
      if constexpr (alpha) o[3] = static_cast<std::uint8_t>(a);
    }
  }
}

}  // namespace

std::expected<Png, RenderPngError> encode(cairo_surface_t* canvas) {
  // Every finished pixel is opaque, so the file holds no alpha channel.
  std::vector<std::uint8_t> rgb;
  unpremultiply<false>(canvas, rgb);
  auto file = platform::png::encode_rgb(rgb, static_cast<std::uint32_t>(cairo_image_surface_get_width(canvas)),
                                        static_cast<std::uint32_t>(cairo_image_surface_get_height(canvas)));
  if (!file) return std::unexpected(RenderPngError{EncodeFailed{std::move(file.error())}});
  return std::move(*file);
}

RawPage raw_pixels(cairo_surface_t* canvas) {
  RawPage page;
  page.width = static_cast<std::uint32_t>(cairo_image_surface_get_width(canvas));
  page.height = static_cast<std::uint32_t>(cairo_image_surface_get_height(canvas));
  unpremultiply<true>(canvas, page.rgba);
  return page;
}

}  // namespace vornask::render::png
