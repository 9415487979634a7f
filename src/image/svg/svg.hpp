#pragma once
// The SVG reader: a drawing in the supported subset of SVG becomes an
// `SvgAsset` of filled and stroked paths in points.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "image/asset.hpp"
#include "image/svg/tree.hpp"

namespace vornask::image::svg {

struct Drawing {
  SvgAsset asset;
  // What the drawing uses that is left out or drawn differently, once each,
  // in document order ("`<text>` elements are not drawn").
  std::vector<std::string> unsupported;
};

// The drawing, or why it is refused: a parse error, a passed cap, no usable
// positive size.
std::expected<Drawing, std::string> read_svg(std::span<const std::uint8_t> document, Limits limits);

}  // namespace vornask::image::svg
