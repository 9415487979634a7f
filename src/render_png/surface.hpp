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
  CanvasSurface(cairo_t* cr, GlyphCache& glyphs) : cr_(cr), glyphs_(glyphs) {}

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
  enum class Frame : std::uint8_t { saved, group, blocked };
  struct Open {
    Frame frame;
    float opacity;
  };

  bool blocked() const { return blocked_ > 0; }
  void set_path(const Path& path, double dx = 0, double dy = 0);
  void stroke(double width, Cap cap, Join join, const std::optional<layout_tree::Dash>& dash);

  cairo_t* cr_;
  GlyphCache& glyphs_;
  std::vector<Open> open_;
  int blocked_ = 0;
};

}  // namespace vornask::render::png
