// SVG gradients as PDF shadings: axial and two-circle radial, the spread
// methods, per-stop alpha as a second (grey) shading for a soft mask.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "image/asset.hpp"
#include "render_common/path.hpp"
#include "render_pdf/document.hpp"

namespace vornask::render::pdf {

struct GradientShading {
  std::string colour;                // resource name of the colour shading
  std::optional<std::string> alpha;  // of the alpha shading, when a stop is not opaque
  Affine32 transform;                // gradient space to the path's space
};
// A gradient that paints one colour everywhere (one stop, or no extent).
struct FlatColour {
  std::array<std::uint8_t, 3> rgb;
  float alpha;
};
// Nothing to paint: no stops, or a transform that cannot be inverted.
using GradientFill = std::variant<std::monostate, FlatColour, GradientShading>;

// The shadings for a paint over a path with these bounds (in the path's
// space); reflect and repeat cover what the bounds need, at most 512 periods.
GradientFill make_gradient(Document& doc, const image::SvgPaint& paint, const Path::Bounds& bounds);

}  // namespace vornask::render::pdf
