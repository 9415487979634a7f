/*
 * Opens a font face from its bytes and answers for its coverage, advances, metrics and outlines.
 * from_bytes builds the object and open() fills it in a fixed order: blob, face, scaled font,
 * coverage bits, metrics, draw callbacks. A failed check on the way gives null, so a face that
 * callers receive is complete. The font's scale equals its units per em, so HarfBuzz positions are
 * font units; glyph_path converts them to points through the callbacks and a PathSink.
 */
#include "text/font.hpp"

#include <hb-ot.h>

#include <cmath>
#include <utility>

#include "text/memo.hpp"

namespace vornask::text {

namespace {

// Font tables are big-endian. The bytes pass through unsigned char because a plain char may be
// negative and would spoil the high bits: 0x03 0xE8 gives 3 * 256 + 232 = 1000.
std::uint16_t be16(const char* p) {
  return static_cast<std::uint16_t>((static_cast<unsigned char>(p[0]) << 8) | static_cast<unsigned char>(p[1]));
}

// A 16-bit field of a table, if the table is long enough to hold it.
std::optional<std::uint16_t> table_u16(hb_face_t* face, hb_tag_t tag, unsigned offset) {
  // The data pointer below points into this blob, so the blob has to live until the field is read.
  const platform::hb::Blob blob = platform::hb::table(face, tag);
  unsigned len = 0;
  const char* data = hb_blob_get_data(blob.get(), &len);
  if (data == nullptr || len < offset + 2) return std::nullopt;
  return be16(data + offset);
}

bool has_table(hb_face_t* face, hb_tag_t tag) { return hb_blob_get_length(platform::hb::table(face, tag).get()) > 0; }

std::optional<double> ot_metric(hb_font_t* font, hb_ot_metrics_tag_t tag) {
  hb_position_t v = 0;
  if (!hb_ot_metrics_get_position(font, tag, &v)) return std::nullopt;
  return static_cast<double>(v);
}

// The top of a character's glyph, when the font has one with ink.
std::optional<double> glyph_top(hb_font_t* font, char32_t c) {
  hb_codepoint_t gid = 0;
  hb_glyph_extents_t ext{};
  if (!hb_font_get_nominal_glyph(font, c, &gid) || !hb_font_get_glyph_extents(font, gid, &ext) || ext.y_bearing <= 0) {
    return std::nullopt;
  }
  return static_cast<double>(ext.y_bearing);
}

FaceMetrics read_metrics(hb_face_t* face, hb_font_t* font, std::uint32_t upem) {
  FaceMetrics m;
  const double em = upem;
  m.units_per_em = upem;
  hb_font_extents_t ext{};
  hb_font_get_h_extents(font, &ext);
  m.ascender = ext.ascender;
  // HarfBuzz gives a descender below the baseline as negative, while FaceMetrics keeps a positive
  // distance: -200 becomes 200.
  m.descender = -static_cast<double>(ext.descender);
  m.line_gap = ext.line_gap;

  hb_position_t bottom = 0;
  hb_position_t top = 0;
  const hb_tag_t hani = HB_TAG('h', 'a', 'n', 'i');
  // Both fields are signed but arrive as raw 16-bit values, hence the casts below: 880 and 65416
  // mean 880 and -120, which span exactly 1000 and so match an em of 1000.
  const auto typo_ascender = table_u16(face, HB_TAG('O', 'S', '/', '2'), 68);
  const auto typo_descender = table_u16(face, HB_TAG('O', 'S', '/', '2'), 70);
  if (hb_ot_layout_get_baseline(font, HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_BOTTOM_OR_LEFT, HB_DIRECTION_LTR, hani,
                                HB_TAG_NONE, &bottom)) {
    // The descent is set first because the ascent may be derived from it: in a 1000-unit em, a
    // bottom at -120 with no top baseline gives a descent of 120 and an ascent of 880.
    m.em_descent = -static_cast<double>(bottom);
    m.em_ascent = hb_ot_layout_get_baseline(font, HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_TOP_OR_RIGHT, HB_DIRECTION_LTR,
                                            hani, HB_TAG_NONE, &top)
                      ? static_cast<double>(top)
                      : em - m.em_descent;
  } else if (typo_ascender && typo_descender &&
             static_cast<std::int16_t>(*typo_ascender) - static_cast<std::int16_t>(*typo_descender) ==
                 static_cast<std::int32_t>(upem)) {
    m.em_ascent = static_cast<std::int16_t>(*typo_ascender);
    m.em_descent = -static_cast<double>(static_cast<std::int16_t>(*typo_descender));
  } else if (m.ascender + m.descender > 0) {
    // Shares one em in the ratio of ascender to descender: 900 and 300 in a 1000-unit em give 750
    // and 250. The condition above keeps the divisor positive.
    m.em_ascent = em * m.ascender / (m.ascender + m.descender);
    m.em_descent = em - m.em_ascent;
  } else {
    m.em_ascent = 0.8 * em;
    m.em_descent = 0.2 * em;
  }

  // A metric of zero or less counts as absent, so the chains below move on to the glyph's height
  // and then to a fixed share of the em.
  const auto positive = [](std::optional<double> v) { return v && *v > 0 ? v : std::nullopt; };
  m.cap_height = positive(ot_metric(font, HB_OT_METRICS_TAG_CAP_HEIGHT)).or_else([&] { return glyph_top(font, U'H'); })
                     .value_or(0.7 * em);
  m.x_height = positive(ot_metric(font, HB_OT_METRICS_TAG_X_HEIGHT)).or_else([&] { return glyph_top(font, U'x'); })
                   .value_or(0.5 * em);

  const auto u_size = positive(ot_metric(font, HB_OT_METRICS_TAG_UNDERLINE_SIZE));
  const auto u_offset = ot_metric(font, HB_OT_METRICS_TAG_UNDERLINE_OFFSET);
  m.underline_thickness = u_size.value_or(0.05 * em);
  // The offset may rightly be negative, so it is not filtered by sign; it is used only when the
  // font also gives a positive thickness. The strikeout offset below must itself be positive too.
  m.underline_offset = u_size && u_offset ? *u_offset : -0.1 * em;
  const auto s_size = positive(ot_metric(font, HB_OT_METRICS_TAG_STRIKEOUT_SIZE));
  const auto s_offset = ot_metric(font, HB_OT_METRICS_TAG_STRIKEOUT_OFFSET);
  m.strikeout_thickness = s_size.value_or(0.05 * em);
  m.strikeout_offset = s_size && s_offset && *s_offset > 0 ? *s_offset : 0.3 * em;

  m.has_vertical_metrics = has_table(face, HB_TAG('v', 'h', 'e', 'a')) && has_table(face, HB_TAG('v', 'm', 't', 'x'));
  return m;
}

// Outline collection: font units in, points out, y flipped.
struct PathSink {
  std::vector<image::PathCmd>* out;
  double s;
  double x(float v) const { return v * s; }
  // Font units grow upwards and the output grows downwards, so only y changes sign.
  double y(float v) const { return -v * s; }
};

void move_to(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
  auto* k = static_cast<PathSink*>(data);
  k->out->push_back(image::MoveTo{k->x(x), k->y(y)});
}

void line_to(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
  auto* k = static_cast<PathSink*>(data);
  k->out->push_back(image::LineTo{k->x(x), k->y(y)});
}

void quadratic_to(hb_draw_funcs_t*, void* data, hb_draw_state_t* st, float cx, float cy, float x, float y, void*) {
  auto* k = static_cast<PathSink*>(data);
  // The cubic with the same curve: controls two thirds of the way from each
  // end point towards the quadratic control point.
  const double x0 = k->x(st->current_x);
  const double y0 = k->y(st->current_y);
  const double qx = k->x(cx);
  const double qy = k->y(cy);
  const double x3 = k->x(x);
  const double y3 = k->y(y);
  // Leaving scale and flip aside, a curve from (0, 0) to (6, 0) with control (3, 3) gets the cubic
  // controls (2, 2) and (4, 2).
  k->out->push_back(image::CurveTo{x0 + 2.0 / 3.0 * (qx - x0), y0 + 2.0 / 3.0 * (qy - y0), x3 + 2.0 / 3.0 * (qx - x3),
                                   y3 + 2.0 / 3.0 * (qy - y3), x3, y3});
}

void cubic_to(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y, float x,
              float y, void*) {
  auto* k = static_cast<PathSink*>(data);
  k->out->push_back(image::CurveTo{k->x(c1x), k->y(c1y), k->x(c2x), k->y(c2y), k->x(x), k->y(y)});
}

void close_path(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) {
  static_cast<PathSink*>(data)->out->push_back(image::Close{});
}

}  // namespace

FontFace::FontFace(FaceInfo info, std::shared_ptr<const FontData> data)
    : info_(std::move(info)), data_(std::move(data)) {}

// Defined here because the header only declares detail::Memo, and destroying the unique_ptr needs
// the complete type.
FontFace::~FontFace() = default;

// Created on the first call, from a const method, hence the mutable member. Nothing here
// synchronises that, so threads must not make the first call on one face at the same time.
detail::Memo& FontFace::memo() const {
  if (!memo_) memo_ = std::make_unique<detail::Memo>();
  return *memo_;
}

std::shared_ptr<const FontFace> FontFace::from_bytes(FaceInfo info, std::shared_ptr<const FontData> data) {
  if (!data || data->bytes().empty()) return nullptr;
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<FontFace> face(new FontFace(std::move(info), std::move(data)));
  if (!face->open()) return nullptr;
  return face;
}

bool FontFace::open() {
  // The blob borrows the bytes, which this face keeps alive.
  const auto bytes = data_->bytes();
  blob_.reset(hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                             HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  // hb_face_create does not return null for bytes without a font but gives an empty face, so the
  // counts are what tell a usable file.
  if (hb_face_count(blob_.get()) == 0) return false;
  face_.reset(hb_face_create(blob_.get(), 0));
  glyph_count_ = hb_face_get_glyph_count(face_.get());
  if (glyph_count_ == 0) return false;
  // Read from head itself: HarfBuzz substitutes 1000 for a value out of range.
  const auto upem = table_u16(face_.get(), HB_TAG('h', 'e', 'a', 'd'), 18);
  if (!upem || *upem < 16 || *upem > 16384) return false;
  hb_face_make_immutable(face_.get());

  font_.reset(hb_font_create(face_.get()));
  hb_font_set_scale(font_.get(), *upem, *upem);
  hb_font_make_immutable(font_.get());

  for (char32_t c = 0; c < 0x100; ++c) {
    hb_codepoint_t gid = 0;
    // c >> 6 picks one of four words and c & 63 the bit in it: `A` (65) is bit 1 of word 1.
    // covers() reads the bits by the same split, so the two must change together.
    if (hb_font_get_nominal_glyph(font_.get(), c, &gid)) latin1_[c >> 6] |= std::uint64_t{1} << (c & 63);
  }

  fs_type_ = table_u16(face_.get(), HB_TAG('O', 'S', '/', '2'), 8).value_or(0);
  // Needs the scaled font from above, and scale() divides by the units per em stored here.
  metrics_ = read_metrics(face_.get(), font_.get(), *upem);

  draw_.reset(hb_draw_funcs_create());
  hb_draw_funcs_set_move_to_func(draw_.get(), move_to, nullptr, nullptr);
  hb_draw_funcs_set_line_to_func(draw_.get(), line_to, nullptr, nullptr);
  hb_draw_funcs_set_quadratic_to_func(draw_.get(), quadratic_to, nullptr, nullptr);
  hb_draw_funcs_set_cubic_to_func(draw_.get(), cubic_to, nullptr, nullptr);
  hb_draw_funcs_set_close_path_func(draw_.get(), close_path, nullptr, nullptr);
  hb_draw_funcs_make_immutable(draw_.get());
  return true;
}

bool FontFace::covers_above_latin1(char32_t c) const {
  hb_codepoint_t gid = 0;
  return hb_font_get_nominal_glyph(font_.get(), c, &gid) != 0;
}

std::uint32_t FontFace::nominal_glyph(char32_t c) const {
  hb_codepoint_t gid = 0;
  return hb_font_get_nominal_glyph(font_.get(), c, &gid) ? gid : 0;
}

double FontFace::h_advance(std::uint32_t gid) const { return hb_font_get_glyph_h_advance(font_.get(), gid); }

std::optional<std::vector<image::PathCmd>> FontFace::glyph_path(std::uint32_t gid, double size) const {
  // Written as !(size > 0) so that NaN is refused as well; size <= 0 would be false for it.
  if (!(size > 0) || !std::isfinite(size) || gid >= glyph_count_) return std::nullopt;
  std::vector<image::PathCmd> cmds;
  PathSink sink{&cmds, scale(size)};
  hb_font_get_glyph_shape(font_.get(), gid, draw_.get(), &sink);
  // A glyph such as a space draws nothing, and callers get no path rather than an empty one.
  if (cmds.empty()) return std::nullopt;
  return cmds;
}

}  // namespace vornask::text
