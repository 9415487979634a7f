// Paint values as each surface takes them: colours, opacities, dashes and
// gradient stops, clamped the same way for every item.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/asset.hpp"
#include "image/path.hpp"
#include "layout_tree/tree.hpp"

namespace vornask::render {

// A solid paint as the layout tree gives it; surfaces convert it by their
// own rule below.
struct Paint {
  image::Rgb color{0, 0, 0};
  float opacity = 1;
  friend bool operator==(const Paint&, const Paint&) = default;
};

// PDF: a channel becomes a byte, halves rounded away from zero; a channel
// that is not a number becomes 0.
std::uint8_t pdf_channel(float c);
std::array<std::uint8_t, 3> pdf_rgb(image::Rgb c);
// An opacity clamped to 0..1, 0 when it is not a number.
float norm(float opacity);

// Raster: channels and alpha clamped to 0..1; any channel that is not a
// number makes the colour opaque black.
struct Rgba {
  float r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};
Rgba raster_rgba(image::Rgb c, float alpha);

// PDF: the pattern [on, off] when both are positive and finite, else solid.
std::optional<layout_tree::Dash> pdf_dash(const std::optional<layout_tree::Dash>& dash);
// Raster: the pattern unless the rasteriser would refuse it (a value that is
// not finite or negative, or nothing to draw), else solid.
std::optional<layout_tree::Dash> raster_dash(const std::optional<layout_tree::Dash>& dash);

// A gradient stop ready for the PDF surface: offset clamped to 0..1 (0 when
// not a number), the colour as bytes, the alpha clamped as an opacity.
struct PdfStop {
  float offset;
  std::array<std::uint8_t, 3> rgb;
  float alpha;
  friend bool operator==(const PdfStop&, const PdfStop&) = default;
};
std::vector<PdfStop> pdf_stops(std::span<const image::GradientStop> stops);

// The same for the raster surface: the alpha is the colour's.
struct RasterStop {
  float offset;
  Rgba color;
  friend bool operator==(const RasterStop&, const RasterStop&) = default;
};
std::vector<RasterStop> raster_stops(std::span<const image::GradientStop> stops);

}  // namespace vornask::render
