/*
 * Draws laid-out items onto a Surface. draw_items hands each item in order to draw_item, which
 * picks the drawing by the item's type; a clip leads back into draw_items one level deeper. Text
 * is shaped again here: build_chain looks up the faces, horizontal runs reach the surface grouped
 * by face, and vertical columns go glyph by glyph through draw_column. The surface's stack is
 * shared by all of this, so a function that pushes also pops before it returns, even on failure.
 * Shapes with no drawable geometry count as success, while an unknown font or image is an error.
 */
#include "render_common/draw.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vornask::render {

namespace lt = layout_tree;

namespace {

// A shaped glyph standing in for one arranged vertical glyph: drawn alone
// at its point, advancing by its advance.
text::ShapedGlyph lone_glyph(const text::ArrangedGlyph& g) {
  // Pen and offsets are zero because draw_column already puts the glyph's position into the
  // GlyphRun; repeating it here would shift the glyph twice. The cluster range still refers to the
  // whole column text, which is passed along with it.
  return {.gid = g.gid, .face = g.face, .cluster_begin = g.cluster_begin, .cluster_end = g.cluster_end,
          .pen_x = 0, .advance = g.advance, .x_offset = 0, .y_offset = 0};
}

std::optional<Paint> fill_of(const std::optional<lt::Color>& color, float opacity) {
  // No colour means no fill at all, which differs from a fill with opacity 0.
  if (!color) return std::nullopt;
  return Paint{*color, opacity};
}

void draw_decorations(Surface& surface, std::span<const lt::DecorationSpec> decorations, const Paint& fill,
                      bool vertical, double x, double y, double length) {
  for (const lt::DecorationSpec& d : decorations) {
    // The offset runs across the line and the length along it. With offset 12, thickness 1 and
    // length 50, a horizontal line gets a 50 by 1 box 12 below y, a column a 1 by 50 box 12 right
    // of x.
    const auto path = vertical ? box_path(x + d.offset, y, d.thickness, length, 0, 0)
                               : box_path(x, y + d.offset, length, d.thickness, 0, 0);
    if (path) surface.draw_path(*path, fill, std::nullopt);
  }
}

std::expected<void, DrawError> draw_horizontal(Surface& surface, const lt::TextBlock& block,
                                               const text::FontStore& fonts) {
  const text::FontFace* primary = fonts.get(block.style->font_id);
  // Checked before the empty-block return, so an unknown block font is an error even when there is
  // nothing to draw or the runs name other fonts.
  if (primary == nullptr) return std::unexpected(UnknownFont{block.style->font_id});
  const double baseline = baseline_offset(block, *primary);
  if (block.lines.empty()) return {};
  const float opacity = block.style->opacity;
  // Lines without runs, and runs of one style, name the same faces: the
  // chain is built again only when the names change.
  std::optional<FaceChain> chain;
  std::string_view chain_font;
  std::span<const std::string> chain_fallbacks;
  for (const lt::TextLine& line : block.lines) {
    for (const lt::TextBlock::RunView& run : block.line_runs(line)) {
      if (run.text.empty()) continue;
      // Fallback lists are compared by address and length, not by content. Equal lists stored in
      // two places only cost a rebuild, while a match avoids comparing strings.
      if (!chain || run.font_id != chain_font || run.fallback_ids.data() != chain_fallbacks.data() ||
          run.fallback_ids.size() != chain_fallbacks.size()) {
        auto built = build_chain(run.font_id, run.fallback_ids, fonts);
        if (!built) return std::unexpected(built.error());
        chain = std::move(*built);
        chain_font = run.font_id;
        chain_fallbacks = run.fallback_ids;
      }
      const Paint fill{run.color, opacity};
      const std::optional<Paint> bold = run.synthetic_bold ? std::optional<Paint>(fill) : std::nullopt;
      // The offset comes from the block, not the run, so runs of different sizes on one line share
      // a baseline.
      const double baseline_y = line.y + baseline;
      const std::vector<text::ShapedGlyph> glyphs =
          text::shape_run(chain->chain(), run.text, run.font_size,
                          text::ShapeOptions{.letter_spacing = run.letter_spacing,
                                             .text_combine = std::nullopt,
                                             .spacing_trim = run.text_spacing_trim,
                                             .line_start = run.line_start});
      if (run.synthetic_italic) surface.push_transform(italic_shear(baseline_y));
      for (std::size_t i = 0; i < glyphs.size();) {
        // Each GlyphRun has a single face, so the glyphs are cut wherever the face changes: faces
        // 0, 0, 1, 0 give the ranges 0-1, 2 and 3. Each range starts at the pen position of its
        // first glyph.
        std::size_t j = i + 1;
        while (j < glyphs.size() && glyphs[j].face == glyphs[i].face) ++j;
        const std::uint32_t face = glyphs[i].face;
        surface.draw_glyphs(GlyphRun{.face = chain->faces[face],
                                     .face_id = chain->ids[face],
                                     .x = run.x + glyphs[i].pen_x,
                                     .y = baseline_y,
                                     .size = run.font_size,
                                     .text = run.text,
                                     .glyphs = std::span(glyphs).subspan(i, j - i),
                                     .fill = fill,
                                     .bold = bold});
        i = j;
      }
      // Popped before the decorations are drawn, so the slant applies to the glyphs and not to
      // underlines and the like.
      if (run.synthetic_italic) surface.pop();
      draw_decorations(surface, run.decorations, fill, false, run.x, line.y, run.width);
    }
  }
  return {};
}

std::expected<void, DrawError> draw_vertical(Surface& surface, const lt::TextBlock& block,
                                             const text::FontStore& fonts) {
  const float opacity = block.style->opacity;
  // Requires a block with its vertical style set; draw_item checks that before choosing this
  // function.
  const style::TextOrientation orientation = *block.style->vertical;
  // One column piece: a whole line in the block's style, or one run of it
  // starting `offset` down the column.
  struct Piece {
    // The names, text and decorations are views into the block and its lines, so a Piece must not
    // outlive them.
    std::string_view font_id;
    std::span<const std::string> fallback_ids;
    lt::Color color;
    text::ShapeOptions options;
    double font_size, offset, length;
    std::string_view text;
    std::span<const lt::DecorationSpec> decorations;
  };
  // Here an empty result means success and a value is the failure, the reverse of the
  // std::expected returned around it.
  auto draw_piece = [&](const lt::TextLine& line, const Piece& piece) -> std::optional<DrawError> {
    auto chain = build_chain(piece.font_id, piece.fallback_ids, fonts);
    if (!chain) return chain.error();
    const Paint fill{piece.color, opacity};
    draw_column(surface,
                ColumnSpec{.chain = &*chain,
                           .options = piece.options,
                           .font_size = piece.font_size,
                           .x = line.x,
                           .width = block.style->line_height,
                           .top = line.y + piece.offset,
                           .orientation = orientation},
                piece.text, fill);
    draw_decorations(surface, piece.decorations, fill, true, line.x, line.y + piece.offset, piece.length);
    return std::nullopt;
  };
  for (const lt::TextLine& line : block.lines) {
    // A line without runs is drawn as one piece at offset 0 in the block's style. Its width is the
    // extent down the column, so it serves as the decoration length.
    if (line.runs.empty()) {
      const Piece whole{block.style->font_id, block.style->fallback_ids, block.style->color,
                        {.letter_spacing = block.style->letter_spacing,
                         .text_combine = block.style->text_combine,
                         .spacing_trim = block.style->text_spacing_trim,
                         .line_start = true},
                        block.style->font_size, 0, line.width, line.text, block.style->decorations};
      if (auto failure = draw_piece(line, whole)) return std::unexpected(std::move(*failure));
      continue;
    }
    for (std::size_t i = 0; i < line.runs.size(); ++i) {
      const lt::TextRun& run = line.runs[i];
      // In a column, run.x is the distance down from the line's top. Only the first run counts as
      // the line start, and spacing trim comes from the block even though the other options are
      // the run's own.
      const Piece piece{run.font_id, run.fallback_ids, run.color,
                        {.letter_spacing = run.letter_spacing,
                         .text_combine = run.combine,
                         .spacing_trim = block.style->text_spacing_trim,
                         .line_start = i == 0},
                        run.font_size, run.x, run.width, run.text, run.decorations};
      if (auto failure = draw_piece(line, piece)) return std::unexpected(std::move(*failure));
    }
  }
  return {};
}

std::expected<void, DrawError> draw_image(Surface& surface, const lt::ImageShape& item,
                                          const image::AssetStore& assets) {
  const image::Asset* asset = assets.get(item.asset_id);
  // Looked up before the size test, so an unknown image is reported even if its box is empty.
  if (asset == nullptr) return std::unexpected(UnknownImage{item.asset_id});
  if (!positive_finite(item.w) || !positive_finite(item.h)) return {};
  if (const auto* raster = std::get_if<image::RasterAsset>(&asset->kind)) {
    if (auto failure = surface.draw_raster(item.asset_id, *raster, item)) return std::unexpected(std::move(*failure));
    return {};
  }
  // std::get throws if the asset is neither raster nor SVG, so a new asset kind needs its own
  // branch above.
  const auto& svg = std::get<image::SvgAsset>(asset->kind);
  // Scales the drawing's own size to the item's box, then moves it there. A drawing 24 wide, shown
  // 48 wide at x = 10, has scale 2, so its x of 12 lands at 34.
  const Affine32 m = Affine32::of(image::Affine{item.w / svg.width, 0, 0, item.h / svg.height, item.x, item.y});
  // A drawing that cannot be placed has no visible area.
  if (!m.invertible()) return {};
  // Opacity is set once around the whole drawing rather than multiplied into each path. Values
  // below 0 are raised to 0.
  const bool group = item.opacity < 1;
  if (group) surface.push_opacity(std::max(0.0F, item.opacity));
  surface.push_transform(m);
  for (const image::SvgPath& p : svg.paths) {
    if (auto path = build_path(p.cmds)) surface.draw_svg_path(*path, p);
  }
  // Pops undo the pushes in reverse: the transform first, then the opacity group if one was
  // opened.
  surface.pop();
  if (group) surface.pop();
  return {};
}

std::expected<void, DrawError> draw_clip(Surface& surface, const lt::ClipShape& clip, const text::FontStore& fonts,
                                         const image::AssetStore& assets, int depth) {
  // Bounds the recursion through draw_items and draw_item. Clips at depths 0 to 63 are drawn; one
  // at depth 64 is left out without an error.
  if (depth >= max_clip_depth) return {};
  if (!positive_finite(clip.w) || !positive_finite(clip.h)) return {};
  const auto path = box_path(clip.x, clip.y, clip.w, clip.h, clip.radius.rx, clip.radius.ry);
  if (!path) return {};
  surface.push_clip(*path);
  // The result is held rather than returned at once, so the clip is popped on failure too.
  auto result = draw_items(surface, clip.items, fonts, assets, depth + 1);
  surface.pop();
  return result;
}

}  // namespace

std::expected<FaceChain, UnknownFont> build_chain(std::string_view font_id, std::span<const std::string> fallback_ids,
                                                  const text::FontStore& fonts) {
  const text::FontFace* primary = fonts.get(font_id);
  // Only the primary face is required; a fallback the store lacks is passed over below.
  if (primary == nullptr) return std::unexpected(UnknownFont{std::string(font_id)});
  FaceChain chain;
  chain.faces.reserve(1 + fallback_ids.size());
  chain.ids.reserve(1 + fallback_ids.size());
  chain.faces.push_back(primary);
  // The ids are views of the caller's strings, which must outlive the chain.
  chain.ids.push_back(font_id);
  for (const std::string& id : fallback_ids) {
    if (const text::FontFace* face = fonts.get(id)) {
      // Faces and ids grow together because a glyph's face number indexes both. If the first of
      // two fallbacks is missing, the second becomes number 1 in each.
      chain.faces.push_back(face);
      chain.ids.push_back(id);
    }
  }
  return chain;
}

double baseline_offset(const lt::TextBlock& block, const text::FontFace& primary) {
  if (block.style->baseline) return *block.style->baseline;
  // The ascender is in font units: 800 of 1000 units at size 20 puts the baseline 16 below the
  // line's top.
  return static_cast<double>(primary.ascender()) / primary.units_per_em() * block.style->font_size;
}

std::optional<Affine32> vertical_glyph_transform(const text::ArrangedGlyph& glyph, double column_x,
                                                 double column_width, double top) {
  if (glyph.rotated) {
    const double cx = column_x + column_width / 2;
    const double m = top + glyph.y + glyph.advance / 2;
    // The offsets keep the cell's centre (cx, m) fixed. For cx = 110 and m = 66 they are 176 and
    // -44, so the centre maps to (176 - 66, 110 - 44), which is (110, 66) again. A rotated glyph's
    // scale is not consulted.
    return Affine32::of(image::Affine{0, 1, -1, 0, cx + m, m - cx});
  }
  if (glyph.scale == 1) return std::nullopt;
  const double s = glyph.scale;
  // Must equal the point draw_column draws at, or a scaled glyph would drift. With s = 0.5 and px
  // = 40 the offset is 20, and 0.5 * 40 + 20 is 40 again.
  const double px = column_x + glyph.x, py = top + glyph.y + glyph.dy;
  return Affine32::of(image::Affine{s, 0, 0, s, (1 - s) * px, (1 - s) * py});
}

void draw_column(Surface& surface, const ColumnSpec& spec, std::string_view text, const Paint& fill) {
  const std::vector<text::ArrangedGlyph> glyphs = text::arrange_vertical(
      spec.chain->chain(), text, spec.font_size, spec.orientation, spec.options, spec.width);
  for (const text::ArrangedGlyph& g : glyphs) {
    const text::ShapedGlyph lone = lone_glyph(g);
    const auto transform = vertical_glyph_transform(g, spec.x, spec.width, spec.top);
    // A transform that cannot be drawn leaves the glyph out.
    if (transform && !transform->invertible()) continue;
    if (transform) surface.push_transform(*transform);
    // The position is the glyph's unturned one; any rotation or scale comes from the transform
    // pushed just before.
    surface.draw_glyphs(GlyphRun{.face = spec.chain->faces[g.face],
                                 .face_id = spec.chain->ids[g.face],
                                 .x = spec.x + g.x,
                                 .y = spec.top + g.y + g.dy,
                                 .size = spec.font_size,
                                 .text = text,
                                 .glyphs = std::span(&lone, 1),
                                 .fill = fill,
                                 .bold = std::nullopt});
    if (transform) surface.pop();
  }
}

std::expected<void, DrawError> draw_item(Surface& surface, const lt::LayoutItem& item, const text::FontStore& fonts,
                                         const image::AssetStore& assets, int depth) {
  return std::visit(
      [&](const auto& shape) -> std::expected<void, DrawError> {
        using T = std::decay_t<decltype(shape)>;
        if constexpr (std::is_same_v<T, lt::TextBlock>) {
          return shape.style->vertical ? draw_vertical(surface, shape, fonts) : draw_horizontal(surface, shape, fonts);
        } else if constexpr (std::is_same_v<T, lt::RectShape>) {
          // A box that yields no path is skipped and still counts as success, as do lines and
          // paths below.
          if (auto path = box_path(shape.x, shape.y, shape.w, shape.h, shape.radius.rx, shape.radius.ry)) {
            std::optional<Stroke> stroke;
            if (shape.stroke) {
              // Opacity goes into the stroke and fill paints separately, not around the shape as a
              // group.
              stroke = Stroke{Paint{*shape.stroke, shape.opacity}, shape.stroke_width, Cap::butt, Join::miter,
                              shape.dash, StrokeFor::rect};
            }
            surface.draw_path(*path, fill_of(shape.fill, shape.opacity), stroke);
          }
          return {};
        } else if constexpr (std::is_same_v<T, lt::LineShape>) {
          const image::PathCmd cmds[] = {image::MoveTo{shape.x1, shape.y1}, image::LineTo{shape.x2, shape.y2}};
          if (auto path = build_path(cmds)) {
            surface.draw_path(*path, std::nullopt,
                              Stroke{Paint{shape.color, shape.opacity}, shape.width, Cap::butt, Join::miter,
                                     shape.dash, StrokeFor::line});
          }
          return {};
        } else if constexpr (std::is_same_v<T, lt::PathShape>) {
          if (auto path = build_path(shape.cmds)) {
            std::optional<Stroke> stroke;
            if (shape.stroke) {
              stroke = Stroke{Paint{*shape.stroke, shape.opacity}, shape.stroke_width, Cap::round, Join::round,
                              std::nullopt, StrokeFor::path};
            }
            surface.draw_path(*path, fill_of(shape.fill, shape.opacity), stroke);
          }
          return {};
        } else if constexpr (std::is_same_v<T, lt::ImageShape>) {
          return draw_image(surface, shape, assets);
        } else {
          // The last branch takes whatever type is left, which must be a ClipShape for the call to
          // compile.
          return draw_clip(surface, shape, fonts, assets, depth);
        }
      },
      item.v);
}

std::expected<void, DrawError> draw_items(Surface& surface, std::span<const lt::LayoutItem> items,
                                          const text::FontStore& fonts, const image::AssetStore& assets, int depth) {
  for (const lt::LayoutItem& item : items) {
    // Later items paint over earlier ones. On failure, what was already drawn stays on the
    // surface, and depth is passed on unchanged because only draw_clip raises it.
    if (auto r = draw_item(surface, item, fonts, assets, depth); !r) return r;
  }
  return {};
}

}  // namespace vornask::render
