// The shared drawing rules realised on a cairo context: the raster colour
// and dash rules, glyphs filled from cached outlines, clips on cairo's clip
// stack and opacity groups as cairo groups.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "render_common/surface.hpp"
#include "render_png/run.hpp"

namespace vornask::render::png {

class CanvasSurface final : public Surface {
 public:
  // Without a mask cache every glyph is filled as a path.
  CanvasSurface(cairo_t* cr, GlyphCache& glyphs, MaskCache* masks) : cr_(cr), glyphs_(glyphs), masks_(masks) {}

  void draw_path(const Path& path, const std::optional<Paint>& fill, const std::optional<Stroke>& stroke) override;
  void draw_svg_path(const Path& path, const image::SvgPath& svg) override;
  void draw_glyphs(const GlyphRun& run) override;
  void push_transform(const Affine32& m) override;
  void push_clip(const Path& path) override;
  void push_opacity(float opacity) override;
  void pop() override;
  std::optional<SurfaceFailure> draw_raster(std::string_view key, const image::RasterAsset& asset,
                                            const layout_tree::ImageShape& item) override;

 private:
  // What a pop undoes. A transform that cannot be drawn through leaves
  // everything out until its pop, since cairo would stop drawing for good.
  enum class Frame : std::uint8_t { saved, clip, group, blocked };
  struct Open {
    Frame frame;
    float opacity;
  };

  bool blocked() const { return blocked_ > 0; }
  // The canvas's premultiplied pixel for a colour, as cairo makes it.
  std::uint32_t device_pixel(const Rgba& colour);
  // A mask composited straight onto the canvas pixels (source over), with
  // cairo's own arithmetic; only while no clip or layer is in force.
  void composite(const GlyphMask& mask, int x, int y, std::uint32_t colour);
  void set_path(const Path& path, double dx = 0, double dy = 0);
  // Draws the glyph through its coverage mask when the transform in force
  // is a plain scale; false when it has to be filled as a path.
  bool draw_masked(const GlyphRun& run, const Path& outline, std::uint32_t gid, double x, double y,
                   const cairo_matrix_t& m);
  void stroke(double width, Cap cap, Join join, const std::optional<layout_tree::Dash>& dash);

  cairo_t* cr_;
  GlyphCache& glyphs_;
  MaskCache* masks_;
  std::vector<Open> open_;
  int blocked_ = 0;
  int layered_ = 0;  // clips and opacity layers open
  Canvas probe_;     // one pixel, where colours are turned into canvas pixels
  std::optional<Rgba> probed_;
  std::uint32_t probed_pixel_ = 0;
  bool touched_ = false;  // canvas pixels written past cairo in this run
};

}  // namespace vornask::render::png
