/*
 * Turns an image item into a positioned atom. image_atom_keyed resolves style and box, looks up
 * the asset, builds the frame, and then uses natural_size and fit_image to place the picture in
 * the frame's content box. A missing size or asset pushes a diagnostic and gives no atom.
 */
#include "layout/atoms/image.hpp"

#include <algorithm>
#include <cmath>

#include "diagnostics/echo.hpp"
#include "layout/box/atom_parts.hpp"

namespace vornask::layout {

NaturalSize natural_size(const image::Asset& asset) {
  if (const auto* raster = std::get_if<image::RasterAsset>(&asset.kind)) {
    return {static_cast<double>(raster->width), static_cast<double>(raster->height), false};
  }
  const auto& drawing = std::get<image::SvgAsset>(asset.kind);
  return {drawing.width, drawing.height, true};
}

std::optional<FittedImage> fit_image(model::ImageFit fit, const layout_tree::BoxRect& c, double width, double height,
                                     bool svg) {
  const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
  // Also rejects NaN and infinity, so the ratios below never divide by zero.
  if (!positive(c.w) || !positive(c.h) || !positive(width) || !positive(height)) return std::nullopt;
  double w = width, h = height;
  bool clipped = svg;
  switch (fit) {
    case model::ImageFit::contain: {
      // A 200 × 100 image in a 100 × 100 box gets k = 0.5 and becomes 100 × 50, starting 25 below
      // the top. `cover` gets k = 1 and starts 50 left of the box.
      const double k = std::min(c.w / width, c.h / height);
      w = width * k;
      h = height * k;
      break;
    }
    case model::ImageFit::cover: {
      const double k = std::max(c.w / width, c.h / height);
      w = width * k;
      h = height * k;
      clipped = true;
      break;
    }
    case model::ImageFit::stretch:
      w = c.w;
      h = c.h;
      break;
    case model::ImageFit::none: clipped = true; break;
  }
  // Scaling can underflow to zero or overflow to infinity even from positive sizes, so the result
  // is tested again.
  if (!positive(w) || !positive(h)) return std::nullopt;
  return FittedImage{{c.x + (c.w - w) / 2, c.y + (c.h - h) / 2, w, h}, clipped};
}

std::optional<Atom> Ctx::image_atom_keyed(const model::ImageItem& item, const Region& region, std::string_view key) {
  using diagnostics::Diagnostic;
  using diagnostics::DiagnosticCode;
  const ComputedStyle s = resolve_style(item.style_names, *item.style);
  const ResolvedBox box = ResolvedBox::resolve(item.box.get(), region, diagnostics, inset_borders(s.border_width));
  // Both sides must be given; the natural size is no fallback. `!(x > 0)` also catches NaN, which
  // `x <= 0` would let through.
  if (!box.w || !box.h || !(*box.w > 0) || !(*box.h > 0)) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::image_missing_size));
    return std::nullopt;
  }
  const image::Asset* asset = input.assets.get(key);
  if (asset == nullptr) {
    diagnostics.push(
        Diagnostic::new_(DiagnosticCode::missing_asset).arg("key", diagnostics::sanitize_marked(key, 80)));
    return std::nullopt;
  }
  Framed frame = framed(*this, s, box, region);
  const layout_tree::BoxRect& content = frame.content;
  std::vector<LayoutItem>& items = frame.items;
  const NaturalSize natural = natural_size(*asset);
  const float opacity = frame.opacity;
  std::optional<std::string> link = resolve_link(item.link, item.bindings);
  bool linked = false;
  // When nothing can be fitted, the atom is still made with the frame's own items, so the box
  // keeps its place in the layout.
  if (const auto fitted = fit_image(item.fit.value_or(model::ImageFit::contain), content, natural.width, natural.height,
                                         natural.svg)) {
    // Set only when the image is drawn; a link without a picture leaves the box unlinked.
    linked = link.has_value();
    layout_tree::ImageShape shape{.asset_id = std::string(key),
                                  .x = fitted->rect.x,
                                  .y = fitted->rect.y,
                                  .w = fitted->rect.w,
                                  .h = fitted->rect.h,
                                  .opacity = opacity,
                                  .link = std::move(link)};
    if (fitted->clipped) {
      // The clip is the content box, not the fitted rectangle, which may be larger.
      items.emplace_back(layout_tree::ClipShape{
          .x = content.x, .y = content.y, .w = content.w, .h = content.h, .radius = {}, .items = {std::move(shape)}});
    } else {
      items.emplace_back(std::move(shape));
    }
  }
  Atom atom = boxed_atom(*this, item.id, box, frame.w, frame.h, std::move(items));
  atom.boxes.front().linked = linked;
  return atom;
}

}  // namespace vornask::layout
