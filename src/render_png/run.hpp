// One raster job: the checks made before any canvas exists, then one canvas
// per page drawn by the shared rules onto a cairo image surface.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render_common/path.hpp"
#include "render_png/render.hpp"

namespace vornask::render::png {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Canvas = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Glyph outlines met in one call, by the face id a glyph was drawn under,
// its glyph id and the bits of its size; none for a glyph without one.
class GlyphCache {
 public:
  const std::optional<Path>& outline(const text::FontFace& face, std::string_view face_id, std::uint32_t gid,
                                     double size);
  std::size_t size() const { return outlines_.size(); }

 private:
  struct Key {
    std::string face_id;
    std::uint32_t gid;
    std::uint64_t size_bits;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyView {
    std::string_view face_id;
    std::uint32_t gid;
    std::uint64_t size_bits;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const;
    std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.face_id, k.gid, k.size_bits}); }
  };
  struct Equal {
    using is_transparent = void;
    static KeyView view(const Key& k) { return {k.face_id, k.gid, k.size_bits}; }
    static KeyView view(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const KeyView x = view(a), y = view(b);
      return x.face_id == y.face_id && x.gid == y.gid && x.size_bits == y.size_bits;
    }
  };
  std::unordered_map<Key, std::optional<Path>, Hash, Equal> outlines_;
};

class RenderRun {
 public:
  // The checks in order: pages, scale, page size, canvas size.
  static std::expected<RenderRun, RenderPngError> start(const layout_tree::LayoutDocument& document,
                                                        const text::FontStore& fonts,
                                                        const image::AssetStore& assets, double scale);

  // One page's items on an opaque white canvas.
  std::expected<Canvas, RenderPngError> rasterize(std::span<const layout_tree::LayoutItem> items);

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  const GlyphCache& glyphs() const { return glyphs_; }

 private:
  RenderRun(const text::FontStore& fonts, const image::AssetStore& assets, double scale, std::uint32_t width,
            std::uint32_t height)
      : fonts_(&fonts), assets_(&assets), scale_(scale), width_(width), height_(height) {}

  const text::FontStore* fonts_;
  const image::AssetStore* assets_;
  double scale_;
  std::uint32_t width_, height_;
  GlyphCache glyphs_;
};

// A canvas's pixels as PNG bytes, or as straight-alpha RGBA.
std::expected<Png, RenderPngError> encode(cairo_surface_t* canvas);
RawPage raw_pixels(cairo_surface_t* canvas);

}  // namespace vornask::render::png
