#include "render_png/run.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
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

std::size_t MaskCache::Hash::operator()(const Key& k) const {
  std::uint64_t h = std::bit_cast<std::uintptr_t>(k.face) * 0x9E3779B97F4A7C15ULL;
  for (const std::uint64_t v : {std::uint64_t{k.gid} << 16 | std::uint64_t{k.fx} << 8 | k.fy, k.size_bits,
                                k.sx_bits, k.sy_bits}) {
    h = (h ^ v) * 0x100000001B3ULL;
    h ^= h >> 29;
  }
  return static_cast<std::size_t>(h);
}

void trace_path(cairo_t* cr, const Path& path, double sx, double sy, double dx, double dy) {
  cairo_new_path(cr);
  const auto x = [&](std::size_t k) { return path.points[k].x * sx + dx; };
  const auto y = [&](std::size_t k) { return path.points[k].y * sy + dy; };
  std::size_t i = 0;
  for (const Verb v : path.verbs) {
    switch (v) {
      case Verb::move:
        cairo_move_to(cr, x(i), y(i));
        i += 1;
        break;
      case Verb::line:
        cairo_line_to(cr, x(i), y(i));
        i += 1;
        break;
      case Verb::cubic:
        cairo_curve_to(cr, x(i), y(i), x(i + 1), y(i + 1), x(i + 2), y(i + 2));
        i += 3;
        break;
      case Verb::close:
        cairo_close_path(cr);
        break;
    }
  }
}

namespace {

// The outline's coverage with the glyph origin at (fx, fy) inside pixel
// (0, 0), on a surface one pixel wider than the outline on every side.
GlyphMask draw_mask(const Path& outline, double sx, double sy, double fx, double fy) {
  const Path::Bounds b = outline.bounds();
  const double left = std::floor(b.left * sx + fx) - 1, top = std::floor(b.top * sy + fy) - 1;
  const double right = std::ceil(b.right * sx + fx) + 1, bottom = std::ceil(b.bottom * sy + fy) + 1;
  // Past the pixel limit, or far beyond a canvas, no mask is made.
  constexpr double far = 1 << 24;
  if (!((right - left) * (bottom - top) <= static_cast<double>(MaskCache::max_mask_pixels)) ||
      !(std::abs(left) < far && std::abs(top) < far)) {
    return GlyphMask{nullptr, 0, 0, true};
  }
  GlyphMask mask{nullptr, static_cast<int>(left), static_cast<int>(top)};
  Canvas surface(cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(right - left),
                                            static_cast<int>(bottom - top)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return mask;
  cairo_t* cr = cairo_create(surface.get());
  trace_path(cr, outline, sx, sy, fx - left, fy - top);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  mask.coverage = std::move(surface);
  return mask;
}

}  // namespace

const GlyphMask& MaskCache::mask(const Key& key, const Path& outline) {
  if (const auto it = masks_.find(key); it != masks_.end()) return it->second;
  GlyphMask mask = draw_mask(outline, std::bit_cast<double>(key.sx_bits), std::bit_cast<double>(key.sy_bits),
                             static_cast<double>(key.fx) / steps, static_cast<double>(key.fy) / steps);
  const std::size_t bytes =
      mask.coverage ? static_cast<std::size_t>(cairo_image_surface_get_stride(mask.coverage.get())) *
                          static_cast<std::size_t>(cairo_image_surface_get_height(mask.coverage.get()))
                    : 0;
  if (bytes_ + bytes > budget_bytes) {
    spare_ = std::move(mask);
    return spare_;
  }
  bytes_ += bytes;
  return masks_.emplace(key, std::move(mask)).first->second;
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
  CanvasSurface surface(cr.get(), glyphs_, &masks_);
  if (auto drawn = draw_items(surface, items, *fonts_, *assets_, 0); !drawn) {
    return std::unexpected(from_draw(std::move(drawn.error())));
  }
  cr.reset();
  cairo_surface_flush(canvas.get());
  return canvas;
}

namespace {

// A premultiplied ARGB pixel with its alpha divided out, as 0xAARRGGBB.
std::uint32_t straight(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  const auto channel = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | channel(p >> 16 & 0xFF) << 16 | channel(p >> 8 & 0xFF) << 8 | channel(p & 0xFF);
}

struct Pixels {
  const unsigned char* data;
  std::uint32_t width, height;
  std::size_t stride;
  const std::uint32_t* row(std::uint32_t y) const {
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
  }
};

Pixels pixels_of(cairo_surface_t* canvas) {
  return {cairo_image_surface_get_data(canvas), static_cast<std::uint32_t>(cairo_image_surface_get_width(canvas)),
          static_cast<std::uint32_t>(cairo_image_surface_get_height(canvas)),
          static_cast<std::size_t>(cairo_image_surface_get_stride(canvas))};
}

// Every pixel with its alpha divided out as R, G, B (and A when `alpha`)
// bytes into `out`.
template <bool alpha>
void to_bytes(const Pixels& px, std::uint8_t* out) {
  constexpr std::size_t n = alpha ? 4 : 3;
  std::uint8_t* o = out;
  for (std::uint32_t y = 0; y < px.height; ++y) {
    const std::uint32_t* row = px.row(y);
    for (std::uint32_t x = 0; x < px.width; ++x, o += n) {
      const std::uint32_t p = straight(row[x]);
      o[0] = static_cast<std::uint8_t>(p >> 16);
      o[1] = static_cast<std::uint8_t>(p >> 8);
      o[2] = static_cast<std::uint8_t>(p);
      if constexpr (alpha) o[3] = static_cast<std::uint8_t>(p >> 24);
    }
  }
}

// The colours met so far, each with its palette index: open addressing
// over the 24-bit colour, a slot free while its key is 0.
class PaletteIndex {
 public:
  // The colour's index, a new one when the colour is first met; none past
  // 256 colours.
  std::optional<std::uint8_t> find_or_add(std::uint32_t rgb) {
    const std::uint32_t key = rgb | used;
    std::uint32_t slot = (rgb * 0x9E3779B1U) >> (32 - bits);
    while (keys_[slot] != 0) {
      if (keys_[slot] == key) return values_[slot];
      slot = (slot + 1) & (slots - 1);
    }
    if (colours.size() == 256) return std::nullopt;
    keys_[slot] = key;
    values_[slot] = static_cast<std::uint8_t>(colours.size());
    colours.push_back({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                       static_cast<std::uint8_t>(rgb)});
    return values_[slot];
  }

  std::vector<platform::png::PaletteColour> colours;  // in the order first met

 private:
  static constexpr std::uint32_t used = 1U << 24;
  static constexpr int bits = 10;  // four slots a colour: short probes
  static constexpr std::uint32_t slots = 1U << bits;
  std::array<std::uint32_t, slots> keys_{};
  std::array<std::uint8_t, slots> values_{};
};

// Whether the two pixels from `at` are both `pair` (one pixel twice).
bool two_are(const std::uint32_t* at, std::uint64_t pair) {
  std::uint64_t v;
  std::memcpy(&v, at, sizeof v);
  return v == pair;
}

// The palette index of every pixel into `out` (width bytes a row); false
// at the first colour past 256.
bool to_indices(const Pixels& px, PaletteIndex& index, std::uint8_t* out) {
  // Locals only in the loop: stores through a byte pointer may alias any
  // field, which would reload them at every pixel.
  const std::uint32_t width = px.width, height = px.height;
  std::uint32_t last = px.row(0)[0];
  std::uint8_t last_index = *index.find_or_add(straight(last) & 0xFFFFFF);  // the first colour always fits
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint32_t* row = px.row(y);
    std::uint8_t* o = out + static_cast<std::size_t>(y) * width;
    std::uint32_t x = 0;
    while (x < width) {
      const std::uint32_t p = row[x];
      if (p != last) {
        const auto i = index.find_or_add((p >> 24 == 255 ? p : straight(p)) & 0xFFFFFF);
        if (!i) return false;
        last = p, last_index = *i;
      }
      o[x++] = last_index;
      // The rest of a run of one colour, four pixels at a time.
      const std::uint64_t pair = std::uint64_t{last} << 32 | last;
      const std::uint32_t quad = last_index * 0x01010101U;
      while (x + 4 <= width && two_are(row + x, pair) && two_are(row + x + 2, pair)) {
        std::memcpy(o + x, &quad, 4);
        x += 4;
      }
    }
  }
  return true;
}

}  // namespace

std::expected<Png, RenderPngError> encode(cairo_surface_t* canvas) {
  // Every finished pixel is opaque, so the file holds no alpha channel. A
  // page of at most 256 colours (text in one or two inks on a plain ground)
  // goes out as a palette image, a third of the bytes to compress; the
  // first colour past that turns the whole page to RGB.
  const Pixels px = pixels_of(canvas);
  const std::size_t count = static_cast<std::size_t>(px.width) * px.height;
  auto index = std::make_unique<PaletteIndex>();
  // Every index is written before it is read: no need to clear them first.
  auto indices = std::make_unique_for_overwrite<std::uint8_t[]>(count);
  const bool fits = to_indices(px, *index, indices.get());
  std::expected<std::vector<std::uint8_t>, std::string> file;
  if (fits) {
    file = platform::png::encode_indexed(std::span(indices.get(), count), px.width, px.height, index->colours);
  } else {
    // The indices go before the RGB bytes come, so a page never holds both.
    indices.reset();
    std::vector<std::uint8_t> rgb(count * 3);
    to_bytes<false>(px, rgb.data());
    file = platform::png::encode_rgb(rgb, px.width, px.height);
  }
  if (!file) return std::unexpected(RenderPngError{EncodeFailed{std::move(file.error())}});
  return std::move(*file);
}

RawPage raw_pixels(cairo_surface_t* canvas) {
  const Pixels px = pixels_of(canvas);
  RawPage page;
  page.width = px.width;
  page.height = px.height;
  page.rgba.resize(static_cast<std::size_t>(px.width) * px.height * 4);
  to_bytes<true>(px, page.rgba.data());
  return page;
}

}  // namespace vornask::render::png
