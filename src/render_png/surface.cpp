/*
 * Draws page items through cairo under a stack of transforms, clips and opacity groups. Each push
 * records a frame in open_ and pop undoes the latest one; a push that cannot be applied, or comes
 * while another is blocked, still records a frame, so pushes and pops stay paired. The drawing
 * calls return early while blocked. Glyphs of a run under a plain scale are placed as cached
 * masks, blended straight into the canvas pixels when no clip or group is open (layered_ is 0) and
 * through cairo otherwise; the rest are filled as paths.
 */
#include "render_png/surface.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "image/decode.hpp"

namespace vornask::render::png {

namespace lt = layout_tree;

namespace {

void set_rgba(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

bool finite_matrix(const cairo_matrix_t& m) {
  return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
         std::isfinite(m.x0) && std::isfinite(m.y0);
}

// Whether cairo will take the matrix: finite and invertible (cairo's own
// test, run on a copy so the context's state is never touched).
bool drawable(const cairo_matrix_t& m) {
  // A matrix cairo rejects would put the context in an error state that lasts, and later drawing
  // on it would do nothing.
  if (!finite_matrix(m)) return false;
  cairo_matrix_t copy = m;
  // Inversion can succeed and still overflow: a scale of 1e-310 has the reciprocal 1e310, past the
  // range of a double, so the inverse is tested too.
  return cairo_matrix_invert(&copy) == CAIRO_STATUS_SUCCESS && finite_matrix(copy);
}

// The order is cairo's xx, yx, xy, yy, x0, y0, so a point maps to (a*x + c*y + e, b*x + d*y + f).
cairo_matrix_t to_cairo(const image::Affine& m) { return {m.a, m.b, m.c, m.d, m.e, m.f}; }

cairo_extend_t extend_of(image::Spread s) {
  switch (s) {
    case image::Spread::reflect:
      return CAIRO_EXTEND_REFLECT;
    case image::Spread::repeat:
      return CAIRO_EXTEND_REPEAT;
    case image::Spread::pad:
      break;
  }
  return CAIRO_EXTEND_PAD;
}

struct PatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// The shader of a gradient paint, or none when it cannot be built.
Pattern gradient(const image::SvgPaint& paint) {
  const auto finite = [](std::initializer_list<double> vs) {
    return std::all_of(vs.begin(), vs.end(), [](double v) { return std::isfinite(v); });
  };
  // Both gradient kinds fill these locals, so the steps after the branches are shared.
  Pattern p;
  const std::vector<image::GradientStop>* stops = nullptr;
  const image::Affine* transform = nullptr;
  image::Spread spread = image::Spread::pad;
  if (const auto* l = std::get_if<image::LinearPaint>(&paint)) {
    if (!finite({l->x1, l->y1, l->x2, l->y2})) return nullptr;
    p.reset(cairo_pattern_create_linear(l->x1, l->y1, l->x2, l->y2));
    stops = &l->stops, transform = &l->transform, spread = l->spread;
  } else if (const auto* r = std::get_if<image::RadialPaint>(&paint)) {
    // Besides non-finite values, a negative radius gives no gradient; a radius of 0 is accepted.
    if (!finite({r->fx, r->fy, r->fr, r->cx, r->cy, r->r}) || r->fr < 0 || r->r < 0) return nullptr;
    p.reset(cairo_pattern_create_radial(r->fx, r->fy, r->fr, r->cx, r->cy, r->r));
    stops = &r->stops, transform = &r->transform, spread = r->spread;
  } else {
    return nullptr;
  }
  if (stops->empty()) return nullptr;
  // cairo's pattern matrix maps user space to pattern space: the inverse of
  // the gradient's own transform.
  cairo_matrix_t m = to_cairo(*transform);
  if (!drawable(m)) return nullptr;
  // The result needs no check because drawable() has just inverted the same matrix.
  cairo_matrix_invert(&m);
  cairo_pattern_set_matrix(p.get(), &m);
  cairo_pattern_set_extend(p.get(), extend_of(spread));
  for (const RasterStop& s : raster_stops(*stops)) {
    cairo_pattern_add_color_stop_rgba(p.get(), s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
  }
  // cairo's constructors report failure through the pattern's status, not a null pointer, so this
  // one test covers the creation and the steps since.
  if (cairo_pattern_status(p.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return p;
}

// Decoded straight-alpha pixels as a premultiplied cairo surface, or none
// when the sizes disagree or cairo cannot hold it.
Canvas pixmap_from_rgba(const image::Decoded& d) {
  if (d.width == 0 || d.height == 0) return nullptr;
  const std::uint64_t pixels = std::uint64_t{d.width} * d.height;
  // The bound keeps pixels * 4 from wrapping: 2^62 * 4 would come out as 0 and match an empty
  // buffer.
  if (pixels >= (std::uint64_t{1} << 62) || d.rgba.size() != pixels * 4) return nullptr;
  if (d.width > 32767 || d.height > 32767) return nullptr;
  Canvas s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(d.width), static_cast<int>(d.height)));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Flush before touching the pixels directly and mark dirty afterwards, or cairo may work from
  // stale contents.
  cairo_surface_flush(s.get());
  unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  const std::uint8_t* in = d.rgba.data();
  for (std::uint32_t y = 0; y < d.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (std::uint32_t x = 0; x < d.width; ++x, in += 4) {
      const std::uint32_t a = in[3];
      // Rounds c * a / 255 to nearest: 255 at alpha 128 gives (32640 + 127) / 255 = 128. A channel
      // never exceeds its alpha, which premultiplied pixels require.
      const auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = a << 24 | pm(in[0]) << 16 | pm(in[1]) << 8 | pm(in[2]);
    }
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}

}  // namespace

// trace_path starts a new path, so whatever path was current is dropped.
void CanvasSurface::set_path(const Path& path, double dx, double dy) { trace_path(cr_, path, 1, 1, dx, dy); }

// Strokes the current path with the source the caller has set. The path is kept, so the caller
// clears it.
void CanvasSurface::stroke(double width, Cap cap, Join join, const std::optional<lt::Dash>& dash) {
  if (width == 0) {
    // Width 0 is the thinnest line the device shows, as in PDF: one pixel.
    double dx = 1, dy = 0;
    // Turns a vector one device pixel long into user units; under a scale of 2 its length is 0.5.
    // Taking the length afterwards also covers rotated matrices.
    cairo_device_to_user_distance(cr_, &dx, &dy);
    width = std::hypot(dx, dy);
  }
  cairo_set_line_width(cr_, width);
  // With a limit of 4, corners sharper than about 29 degrees are bevelled instead of running to a
  // long point.
  cairo_set_miter_limit(cr_, 4);
  cairo_set_line_cap(cr_, cap == Cap::round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, join == Join::round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  if (dash) {
    const double pattern[] = {dash->on, dash->off};
    cairo_set_dash(cr_, pattern, 2, 0);
  } else {
    // The context remembers its dash, so a solid line has to clear the one an earlier stroke may
    // have left.
    cairo_set_dash(cr_, nullptr, 0, 0);
  }
  cairo_stroke_preserve(cr_);
}

// The fill goes first, so the inner half of the stroke lies over its edge. A stroke with a
// negative or non-finite width is left out, and the fill still shows.
void CanvasSurface::draw_path(const Path& path, const std::optional<Paint>& fill, const std::optional<Stroke>& s) {
  if (blocked()) return;
  set_path(path);
  if (fill) {
    set_rgba(cr_, raster_rgba(fill->color, fill->opacity));
    cairo_fill_preserve(cr_);
  }
  if (s && std::isfinite(s->width) && s->width >= 0) {
    // A rect or path border of width 0 is no border; a line is stroked as
    // it is.
    const bool skip = s->width == 0 && (s->purpose == StrokeFor::rect || s->purpose == StrokeFor::path);
    if (!skip) {
      set_rgba(cr_, raster_rgba(s->paint.color, s->paint.opacity));
      stroke(s->width, s->cap, s->join, raster_dash(s->dash));
    }
  }
  cairo_new_path(cr_);
}

void CanvasSurface::draw_svg_path(const Path& path, const image::SvgPath& svg) {
  if (blocked()) return;
  set_path(path);
  if (svg.fill) {
    if (const auto* solid = std::get_if<image::SolidPaint>(&*svg.fill)) {
      set_rgba(cr_, raster_rgba({solid->r, solid->g, solid->b}, 1));
      cairo_fill_preserve(cr_);
    } else if (Pattern p = gradient(*svg.fill)) {
      // cairo takes its own reference to the pattern, so p may release its one at the end of this
      // block. When gradient() returns none the fill is skipped and the stroke is still drawn.
      cairo_set_source(cr_, p.get());
      cairo_fill_preserve(cr_);
    }
  }
  if (svg.stroke && std::isfinite(svg.stroke_width) && svg.stroke_width >= 0) {
    set_rgba(cr_, raster_rgba(*svg.stroke, 1));
    stroke(svg.stroke_width, Cap::butt, Join::miter, std::nullopt);
  }
  cairo_new_path(cr_);
}

// Lets cairo itself turn the colour into a premultiplied pixel, by painting one pixel and reading
// it back. The last colour is remembered, so glyphs of one colour in a row paint the probe once.
std::uint32_t CanvasSurface::device_pixel(const Rgba& c) {
  if (probed_ == c) return probed_pixel_;
  if (!probe_) probe_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  cairo_t* cr = cairo_create(probe_.get());
  // The source operator replaces the pixel; the default would blend a translucent colour with the
  // one probed before.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  set_rgba(cr, c);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(probe_.get());
  std::memcpy(&probed_pixel_, cairo_image_surface_get_data(probe_.get()), 4);
  probed_ = c;
  return probed_pixel_;
}

namespace {

// x × a / 255 for the four channels of a pixel, rounded as pixman does.
std::uint32_t times(std::uint32_t x, std::uint32_t a) {
  // Two channels are multiplied at once, each in its own 16-bit lane. With t = c * a + 128, (t +
  // (t >> 8)) >> 8 is the rounded c * a / 255: 200 at 128 gives t = 25728, then 25828 >> 8 = 100.
  std::uint32_t lo = (x & 0xFF00FF) * a + 0x800080;
  lo = (lo + (lo >> 8 & 0xFF00FF)) >> 8 & 0xFF00FF;
  std::uint32_t hi = (x >> 8 & 0xFF00FF) * a + 0x800080;
  // The other two channels stay in the upper byte of their lanes, which is where they belong in
  // the result.
  hi = (hi + (hi >> 8 & 0xFF00FF)) & 0xFF00FF00;
  return lo | hi;
}

// Channel sums saturating at 255.
std::uint32_t saturating_add(std::uint32_t x, std::uint32_t y) {
  std::uint32_t lo = (x & 0xFF00FF) + (y & 0xFF00FF);
  // A lane that passed 255 has bit 8 set, so 0x100 - 1 = 0xFF is or-ed in and fills its low byte:
  // 200 + 100 gives 255. Without a carry only bit 8 is or-ed in, and the last mask drops it.
  lo |= 0x1000100 - (lo >> 8 & 0x10001);
  std::uint32_t hi = (x >> 8 & 0xFF00FF) + (y >> 8 & 0xFF00FF);
  hi |= 0x1000100 - (hi >> 8 & 0x10001);
  return (lo & 0xFF00FF) | (hi & 0xFF00FF) << 8;
}

}  // namespace

// Source-over blending that bypasses cairo's clip and groups, so it is valid only while layered_
// is 0. The mask must have coverage, and the caller flushes the target before and marks it dirty
// after.
void CanvasSurface::composite(const GlyphMask& mask, int x, int y, std::uint32_t colour) {
  cairo_surface_t* target = cairo_get_target(cr_);
  cairo_surface_t* m = mask.coverage.get();
  const int cw = cairo_image_surface_get_width(target), ch = cairo_image_surface_get_height(target);
  const int mw = cairo_image_surface_get_width(m), mh = cairo_image_surface_get_height(m);
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min<long>(cw, long{x} + mw), y1 = std::min<long>(ch, long{y} + mh);
  if (x0 >= x1 || y0 >= y1) return;
  unsigned char* pixels = cairo_image_surface_get_data(target);
  const std::ptrdiff_t stride = cairo_image_surface_get_stride(target);
  const unsigned char* coverage = cairo_image_surface_get_data(m);
  const std::ptrdiff_t mstride = cairo_image_surface_get_stride(m);
  const std::uint32_t alpha = colour >> 24;
  for (int row = y0; row < y1; ++row) {
    auto* d = reinterpret_cast<std::uint32_t*>(pixels + row * stride);
    // Shifted by -x so that c[col] takes a canvas column: with x = -2, column 0 reads the mask's
    // third column.
    const unsigned char* c = coverage + (row - y) * mstride - x;
    for (int col = x0; col < x1; ++col) {
      // Most of a mask is blank: eight blank pixels are passed at once.
      std::uint64_t eight;
      while (col + 8 <= x1 && (std::memcpy(&eight, c + col, 8), eight == 0)) col += 8;
      // The skip can end exactly at x1, where there is no pixel left to read.
      if (col >= x1) break;
      const std::uint32_t a = c[col];
      if (a == 0) continue;
      const std::uint32_t s = a == 255 ? colour : times(colour, a);
      // Otherwise the colour is added to what it leaves of the canvas: opaque black at coverage
      // 128 over white gives 0x80000000 + 0x7F7F7F7F = 0xFF7F7F7F.
      d[col] = a == 255 && alpha == 255 ? colour : saturating_add(s, times(d[col], 255 - (s >> 24)));
    }
  }
}

bool CanvasSurface::draw_masked(const GlyphRun& run, const Path& outline, std::uint32_t gid, double x, double y,
                                const cairo_matrix_t& m) {
  // The origin's pixel and its place inside it, in steps; far outside the
  // canvas, or drawn too large for a mask, the glyph is filled as a path.
  const double dx = x * m.xx + m.x0, dy = y * m.yy + m.y0;
  constexpr double far = 1 << 24;
  // Written as a negation so that NaN is turned away too; the bound also keeps the casts to int
  // below in range.
  if (!(std::abs(dx) < far && std::abs(dy) < far)) return false;
  // Rounding comes before the split into pixel and step, so the step stays within 0 to 3: 10.3
  // becomes 41 quarters, pixel 10 and step 1, while -0.3 becomes -1 quarter, pixel -1 and step 3.
  const double qx = std::round(dx * MaskCache::steps), qy = std::round(dy * MaskCache::steps);
  const double px = std::floor(qx / MaskCache::steps), py = std::floor(qy / MaskCache::steps);
  const MaskCache::Key key{run.face,
                           gid,
                           std::bit_cast<std::uint64_t>(run.size),
                           std::bit_cast<std::uint64_t>(m.xx),
                           std::bit_cast<std::uint64_t>(m.yy),
                           static_cast<std::uint8_t>(qx - px * MaskCache::steps),
                           static_cast<std::uint8_t>(qy - py * MaskCache::steps)};
  // The reference may be to the cache's spare mask, which a later call can overwrite, so it is
  // used up before the next glyph.
  const GlyphMask& mask = masks_->mask(key, outline);
  if (mask.too_large) return false;
  // An outline that yields no coverage counts as drawn; false would send the caller to fill it as
  // a path.
  if (!mask.coverage) return true;
  const int left = static_cast<int>(px) + mask.left, top = static_cast<int>(py) + mask.top;
  if (layered_ == 0) {
    composite(mask, left, top, device_pixel(raster_rgba(run.fill.color, run.fill.opacity)));
    touched_ = true;
  } else {
    // cairo applies the open clip or group here. It uses the source set by draw_glyphs, and left
    // and top are pixels because the matrix is the identity at this point.
    cairo_mask_surface(cr_, mask.coverage.get(), left, top);
  }
  return true;
}

void CanvasSurface::draw_glyphs(const GlyphRun& run) {
  if (blocked() || run.glyphs.empty() || run.face == nullptr) return;
  const Rgba fill = raster_rgba(run.fill.color, run.fill.opacity);
  // Pen positions are taken relative to the first glyph: with run.x 100 and a first pen_x of 5, x0
  // is 95 and the first pen lands on 100.
  const double x0 = run.x - run.glyphs.front().pen_x;
  // One source for the whole run unless a bold stroke changes it between
  // glyphs.
  set_rgba(cr_, fill);
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // Under a plain scale the glyphs go through masks placed in device
  // pixels; sheared, turned or stroked ones are filled as paths.
  const bool maskable = masks_ != nullptr && !run.bold && m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
  // composite reads and writes the canvas memory, so cairo's pending drawing must reach it first.
  if (maskable && layered_ == 0) cairo_surface_flush(cairo_get_target(cr_));
  // Whether the context is at the identity matrix. It is switched only when the next glyph needs
  // the other one, so a run of masked glyphs changes it once.
  bool in_device = false;
  for (const text::ShapedGlyph& g : run.glyphs) {
    const std::optional<Path>& outline = glyphs_.outline(*run.face, run.face_id, g.gid, run.size);
    if (!outline) continue;
    const double x = x0 + g.pen_x + g.x_offset, y = run.y + g.y_offset;
    if (maskable) {
      if (!in_device) cairo_identity_matrix(cr_);
      in_device = true;
      if (draw_masked(run, *outline, g.gid, x, y, m)) continue;
    }
    // The path is in user units, so the run's own matrix must be back before it is traced.
    if (in_device) cairo_set_matrix(cr_, &m);
    in_device = false;
    set_path(*outline, x, y);
    if (!run.bold) {
      cairo_fill(cr_);
      continue;
    }
    // The stroke of the glyph before left its colour as the source, so the fill colour is set
    // anew.
    set_rgba(cr_, fill);
    cairo_fill_preserve(cr_);
    set_rgba(cr_, raster_rgba(run.bold->color, run.bold->opacity));
    stroke(0.03 * run.size, Cap::butt, Join::miter, std::nullopt);
    cairo_new_path(cr_);
  }
  if (in_device) cairo_set_matrix(cr_, &m);
  if (touched_) cairo_surface_mark_dirty(cairo_get_target(cr_));
  touched_ = false;
}

void CanvasSurface::push_transform(const Affine32& m) {
  cairo_matrix_t current;
  cairo_get_matrix(cr_, &current);
  const cairo_matrix_t step{m.a, m.b, m.c, m.d, m.e, m.f};
  cairo_matrix_t next;
  cairo_matrix_multiply(&next, &step, &current);  // step first, then what was in force
  if (blocked() || !drawable(next)) {
    // Nothing is saved in cairo for a blocked frame, and its pop only lowers the count.
    open_.push_back({Frame::blocked, 1});
    ++blocked_;
    return;
  }
  cairo_save(cr_);
  cairo_set_matrix(cr_, &next);
  open_.push_back({Frame::saved, 1});
}

void CanvasSurface::push_clip(const Path& path) {
  if (blocked()) {
    open_.push_back({Frame::blocked, 1});
    ++blocked_;
    return;
  }
  cairo_save(cr_);
  set_path(path);
  // The fill rule is part of the state saved above, so pop puts the old one back along with the
  // clip.
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr_);
  open_.push_back({Frame::clip, 1});
  ++layered_;
}

void CanvasSurface::push_opacity(float opacity) {
  if (blocked()) {
    open_.push_back({Frame::blocked, 1});
    ++blocked_;
    return;
  }
  // Drawing now goes to a temporary surface that pop paints as a whole, so overlapping items
  // inside do not show through one another.
  cairo_push_group(cr_);
  open_.push_back({Frame::group, norm(opacity)});
  ++layered_;
}

void CanvasSurface::pop() {
  if (open_.empty()) return;
  const Open o = open_.back();
  open_.pop_back();
  switch (o.frame) {
    case Frame::blocked:
      --blocked_;
      break;
    case Frame::saved:
      cairo_restore(cr_);
      break;
    case Frame::clip:
      cairo_restore(cr_);
      --layered_;
      break;
    case Frame::group:
      --layered_;
      // Ends the group and restores the state from before the push, leaving the group's picture as
      // the source to be painted at its opacity.
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, o.opacity);
      break;
  }
}

// Reports a failure only for missing or undecodable data. An image that cannot be held or placed
// is skipped, and the result is the same as for one drawn.
std::optional<SurfaceFailure> CanvasSurface::draw_raster(std::string_view key, const image::RasterAsset& asset,
                                                         const lt::ImageShape& item) {
  if (blocked()) return std::nullopt;
  if (!asset.bytes) return SurfaceFailure{std::string(key), "the image has no data"};
  // Decoded for this occurrence only; nothing of it outlives the drawing.
  auto decoded = image::decode_raster(asset.format, *asset.bytes);
  if (!decoded) return SurfaceFailure{std::string(key), decoded.error().message};
  const auto pixmap = pixmap_from_rgba(*decoded);
  if (!pixmap) return std::nullopt;
  cairo_matrix_t current;
  cairo_get_matrix(cr_, &current);
  // Maps image pixels to the item's box: 200 pixels across a width of 50 give a scale of 0.25. The
  // sizes are not 0 here, since pixmap_from_rgba returns none for those.
  const cairo_matrix_t place{item.w / decoded->width, 0, 0, item.h / decoded->height, item.x, item.y};
  cairo_matrix_t next;
  cairo_matrix_multiply(&next, &place, &current);
  if (!drawable(next)) return std::nullopt;
  cairo_save(cr_);
  cairo_set_matrix(cr_, &next);
  cairo_set_source_surface(cr_, pixmap.get(), 0, 0);
  cairo_pattern_t* source = cairo_get_source(cr_);
  cairo_pattern_set_filter(source, CAIRO_FILTER_BILINEAR);
  // Padding keeps the edge pixels solid instead of fading into nothing.
  cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
  cairo_rectangle(cr_, 0, 0, decoded->width, decoded->height);
  const float opacity = norm(item.opacity);
  if (opacity >= 1) {
    cairo_fill(cr_);
  } else {
    // cairo's fill takes no opacity, so the box becomes a clip and the image is painted through
    // it; the restore below removes that clip.
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, opacity);
  }
  cairo_restore(cr_);
  return std::nullopt;
}

}  // namespace vornask::render::png
