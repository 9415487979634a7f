// How an image is scaled into its content box.
#pragma once

#include <optional>

#include "image/asset.hpp"
#include "layout_tree/box_index.hpp"
#include "model/items.hpp"

namespace vornask::layout {

struct FittedImage {
  layout_tree::BoxRect rect{};  // where the image is drawn
  bool clipped = false;         // to the content box
};

// An asset's natural size in points (a raster's pixel is one point, an
// SVG's user unit is one point), and whether it is a drawing.
struct NaturalSize {
  double width = 0, height = 0;
  bool svg = false;
};
NaturalSize natural_size(const image::Asset& asset);

// An image of natural size `width` × `height` (points) in a content box,
// always centred: `contain` and `cover` scale it by one factor (the smaller
// or the larger ratio), `stretch` fills the box, `none` keeps its size.
// What may reach past the box is clipped: `cover`, `none` and every SVG.
// Nothing when the box or the image has no area.
std::optional<FittedImage> fit_image(model::ImageFit fit, const layout_tree::BoxRect& content, double width,
                                     double height, bool svg);

}  // namespace vornask::layout
