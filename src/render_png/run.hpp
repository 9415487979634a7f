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

// The path as cairo's current path, each point scaled by (sx, sy), then
// shifted by (dx, dy).
void trace_path(cairo_t* cr, const Path& path, double sx, double sy, double dx, double dy);

// Glyph coverage at one device scale and one subpixel position, drawn once
// from the outline into an 8-bit alpha surface and composited at each use:
// filling the outline anew for every occurrence costs several times more.
struct GlyphMask {
  Canvas coverage;        // none when the outline covers no pixel
  int left = 0, top = 0;  // its top-left pixel from the pixel of the glyph origin
  bool too_large = false;  // drawn too large for a mask: filled as a path instead
};

class MaskCache {
 public:
  // Subpixel positions are kept to this fraction of a pixel on each axis.
  static constexpr int steps = 4;
  // Glyphs drawn larger than this many pixels are filled as paths: a mask
  // would save little and cost much memory.
  static constexpr std::uint64_t max_mask_pixels = 1 << 16;

  struct Key {
    const text::FontFace* face;
    std::uint32_t gid;
    std::uint64_t size_bits, sx_bits, sy_bits;
    std::uint8_t fx, fy;  // the subpixel position, in steps
    friend bool operator==(const Key&, const Key&) = default;
  };

  // The mask of `key`, drawn from `outline` on first use. Past the memory
  // budget masks are still drawn the same way but not kept, so a glyph's
  // pixels never depend on what the call drew before.
  const GlyphMask& mask(const Key& key, const Path& outline);
  std::size_t size() const { return masks_.size(); }

 private:
  struct Hash {
    std::size_t operator()(const Key& k) const;
  };
  static constexpr std::size_t budget_bytes = 32u << 20;
  std::unordered_map<Key, GlyphMask, Hash> masks_;
  std::size_t bytes_ = 0;
  GlyphMask spare_;  // the last mask drawn past the budget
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
  const MaskCache& masks() const { return masks_; }

 private:
  RenderRun(const text::FontStore& fonts, const image::AssetStore& assets, double scale, std::uint32_t width,
            std::uint32_t height)
      : fonts_(&fonts), assets_(&assets), scale_(scale), width_(width), height_(height) {}

  const text::FontStore* fonts_;
  const image::AssetStore* assets_;
  double scale_;
  std::uint32_t width_, height_;
  GlyphCache glyphs_;
  MaskCache masks_;
};

// A canvas's pixels as PNG bytes, or as straight-alpha RGBA.
std::expected<Png, RenderPngError> encode(cairo_surface_t* canvas);
RawPage raw_pixels(cairo_surface_t* canvas);

}  // namespace vornask::render::png
