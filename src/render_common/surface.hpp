// What a drawing surface must provide for the shared drawing rules: fills
// and strokes of paths, glyph runs, a stack of transforms, clips and opacity
// groups, and raster images. The rules decide what is drawn where; a surface
// only realises it (its colour rule, miter limit, glyph drawing).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "image/asset.hpp"
#include "layout_tree/tree.hpp"
#include "render_common/paint.hpp"
#include "render_common/path.hpp"
#include "text/font.hpp"
#include "text/shape.hpp"

namespace vornask::render {

enum class Cap : std::uint8_t { butt, round };
enum class Join : std::uint8_t { miter, round };

// What a stroke is for; a surface may treat some purposes apart (the raster
// surface does not stroke a rect or path of width 0).
enum class StrokeFor : std::uint8_t { rect, line, path, svg };

struct Stroke {
  Paint paint{};
  double width = 0;
  Cap cap = Cap::butt;
  Join join = Join::miter;
  std::optional<layout_tree::Dash> dash{};  // as the item gives it; the surface applies its dash rule
  StrokeFor purpose = StrokeFor::rect;
};

// Consecutive glyphs of one run in one face. Glyph i is drawn at
// (x + glyphs[i].pen_x − glyphs[0].pen_x + glyphs[i].x_offset, y + glyphs[i].y_offset),
// so (x, y) is where the first glyph's pen stands on the baseline.
struct GlyphRun {
  const text::FontFace* face = nullptr;
  std::string_view face_id{};  // the id the face was found under
  double x = 0, y = 0;
  double size = 0;
  std::string_view text{};  // the run's whole text; clusters index it
  std::span<const text::ShapedGlyph> glyphs{};
  Paint fill{};
  std::optional<Paint> bold{};  // synthetic bold: also stroked, 0.03 × size wide
};

// A surface's refusal of something it was asked to draw (an image it cannot
// take), with the asset key and its reason.
struct SurfaceFailure {
  std::string key;
  std::string message;
  friend bool operator==(const SurfaceFailure&, const SurfaceFailure&) = default;
};

class Surface {
 public:
  virtual ~Surface() = default;

  // Fills (nonzero) when a fill is given, then strokes when a stroke is.
  virtual void draw_path(const Path& path, const std::optional<Paint>& fill, const std::optional<Stroke>& stroke) = 0;
  // One path of an SVG drawing: filled with its paint when it has one,
  // then stroked (butt caps, miter joins, opacity 1) when it has a stroke.
  virtual void draw_svg_path(const Path& path, const image::SvgPath& svg) = 0;
  virtual void draw_glyphs(const GlyphRun& run) = 0;
  // Each push is undone by one pop, in reverse order.
  virtual void push_transform(const Affine32& m) = 0;
  virtual void push_clip(const Path& path) = 0;  // nonzero rule
  // What is drawn until the pop composites as one layer at this opacity.
  virtual void push_opacity(float opacity) = 0;
  virtual void pop() = 0;
  // A raster asset filling the item's box at the item's opacity.
  virtual std::optional<SurfaceFailure> draw_raster(std::string_view key, const image::RasterAsset& asset,
                                                    const layout_tree::ImageShape& item) = 0;
};

}  // namespace vornask::render
