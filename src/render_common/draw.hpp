// The shared drawing rules: every item kind walked in paint order onto a
// surface, text shaped again through the font store layout measured with.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "image/asset.hpp"
#include "layout_tree/tree.hpp"
#include "render_common/surface.hpp"
#include "text/font.hpp"
#include "text/shape.hpp"
#include "text/store.hpp"
#include "text/vertical.hpp"

namespace vornask::render {

struct UnknownFont {
  std::string id;
  friend bool operator==(const UnknownFont&, const UnknownFont&) = default;
};
struct UnknownImage {
  std::string key;
  friend bool operator==(const UnknownImage&, const UnknownImage&) = default;
};
// The first failure of a page ends the render; each renderer turns it into
// its own error.
using DrawError = std::variant<UnknownFont, UnknownImage, SurfaceFailure>;

// Clips nest up to this many; a deeper clip is dropped with its contents.
inline constexpr int max_clip_depth = 64;

// The faces one run is shaped with: the primary face, then each fallback the
// store holds, with the ids they were found under.
struct FaceChain {
  std::vector<const text::FontFace*> faces;
  std::vector<std::string_view> ids;
  text::Chain chain() const { return faces; }
};
std::expected<FaceChain, UnknownFont> build_chain(std::string_view font_id, std::span<const std::string> fallback_ids,
                                                  const text::FontStore& fonts);

// What a vertical column is drawn from.
struct ColumnSpec {
  const FaceChain* chain = nullptr;
  text::ShapeOptions options{};
  double font_size = 0;
  double x = 0;      // left edge
  double width = 0;  // the block's line height
  double top = 0;
  style::TextOrientation orientation = style::TextOrientation::mixed;
};

// The transform of one arranged glyph drawn at p: a quarter turn clockwise
// about the centre of its cell when rotated, a scale about p when its scale
// is not exactly 1, none otherwise.
std::optional<Affine32> vertical_glyph_transform(const text::ArrangedGlyph& glyph, double column_x,
                                                 double column_width, double top);

// One vertical column, glyph by glyph.
void draw_column(Surface& surface, const ColumnSpec& spec, std::string_view text, const Paint& fill);

// One item at a clip nesting depth (0 for a page's items).
std::expected<void, DrawError> draw_item(Surface& surface, const layout_tree::LayoutItem& item,
                                         const text::FontStore& fonts, const image::AssetStore& assets, int depth);
// Items in order; the first failure ends the list.
std::expected<void, DrawError> draw_items(Surface& surface, std::span<const layout_tree::LayoutItem> items,
                                          const text::FontStore& fonts, const image::AssetStore& assets, int depth);

// The baseline below a horizontal line's top: the block's own, else the
// primary face's ascender at the block's size.
double baseline_offset(const layout_tree::TextBlock& block, const text::FontFace& primary);

}  // namespace vornask::render
