/*
 * Sets a text as one vertical column of glyphs. The text is cut into combined cells and plain
 * pieces; a plain piece is split into face runs, and each run into parts of one orientation,
 * shaped top to bottom if upright and left to right if rotated. Glyphs collect in one list with a
 * role beside each. The spacing trim changes advances, so positions down the column are summed
 * last.
 */
#include "text/vertical.hpp"

#include <unicode/uchar.h>

#include "platform/utf8/utf8.hpp"
#include "text/shaping.hpp"

namespace vornask::text {

namespace {

using platform::utf8::decode_at;

enum class Orient : std::uint8_t { upright, rotated, either };

// Unless the style forces upright, あ and 、 are upright, a Latin A is rotated, and 「 may go either
// way until `settle_either` decides.
Orient orient_of(char32_t c, TextOrientation orientation) {
  if (orientation == TextOrientation::upright) return Orient::upright;
  switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_VERTICAL_ORIENTATION)) {
    case U_VO_UPRIGHT:
    case U_VO_TRANSFORMED_UPRIGHT:
      return Orient::upright;
    case U_VO_TRANSFORMED_ROTATED:
      return Orient::either;
    default:
      return Orient::rotated;
  }
}

// Marks and joiners go the way of the character before them.
bool follows_previous(char32_t c) {
  if (detail::is_ignorable(c)) return true;
  const auto gc = U_MASK(u_charType(static_cast<UChar32>(c)));
  return (gc & (U_GC_MN_MASK | U_GC_ME_MASK | U_GC_MC_MASK)) != 0;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

struct Piece {
  std::uint32_t begin, end;
  bool combined;
};

// Combined cells and the plain text between them.
std::vector<Piece> pieces_of(std::string_view text, const std::optional<TextCombine>& combine) {
  std::vector<Piece> pieces;
  const auto n = static_cast<std::uint32_t>(text.size());
  if (n == 0) return pieces;
  if (!combine) return {{0, n, false}};
  if (combine->kind == TextCombine::Kind::all) return {{0, n, true}};
  // `plain` is where text not yet in a piece starts. A digit run longer than the count leaves it
  // alone and so stays in the plain text: with count 2, `12月2025年` gives combined bytes 0 to 2 and
  // plain bytes 2 to 12. Stepping by bytes works because no byte of a multi-byte UTF-8 character
  // is an ASCII digit.
  std::uint32_t plain = 0;
  for (std::uint32_t i = 0; i < n;) {
    if (!is_ascii_digit(text[i])) {
      ++i;
      continue;
    }
    std::uint32_t j = i;
    while (j < n && is_ascii_digit(text[j])) ++j;
    if (j - i <= combine->count) {
      if (plain < i) pieces.push_back({plain, i, false});
      pieces.push_back({i, j, true});
      plain = j;
    }
    i = j;
  }
  if (plain < n) pieces.push_back({plain, n, false});
  return pieces;
}

class Arranger {
 public:
  Arranger(Chain faces, std::string_view text, double size, TextOrientation orientation, const ShapeOptions& options,
           double column_width)
      : faces_(faces), text_(text), size_(size), orientation_(orientation), options_(options), width_(column_width) {}

  std::vector<ArrangedGlyph> run() {
    for (const Piece& p : pieces_of(text_, options_.text_combine)) {
      if (p.combined) {
        combined(p.begin, p.end);
      } else {
        plain(p.begin, p.end);
      }
    }
    trim();
    // Glyphs after the first of a combined cell share its cell.
    double y = 0;
    double cell_y = 0;
    for (std::size_t i = 0; i < out_.size(); ++i) {
      if (roles_[i] == Role::cell) cell_y = y;
      // y has already passed the cell when a follower comes. With size 10, no letter spacing and a
      // cell at 20, the first glyph moves y to 30; followers still get 20 and add nothing.
      out_[i].y = roles_[i] == Role::cell_follower ? cell_y : y;
      y += out_[i].advance;
    }
    return std::move(out_);
  }

 private:
  // One upright em cell for the whole range, scaled to fit.
  void combined(std::uint32_t begin, std::uint32_t end) {
    // The column's options are not passed on; its letter spacing is added once, to the cell's
    // first glyph.
    const auto glyphs = shape_run(faces_, text_.substr(begin, end - begin), size_, ShapeOptions{});
    double w = 0;
    for (const ShapedGlyph& g : glyphs) w += g.advance;
    // Only shrinks: at size 10, three digits 5 wide give w 15 and s 2/3, two give w 10 and s 1.
    const double s = w > size_ ? size_ / w : 1;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
      const ShapedGlyph& g = glyphs[k];
      const FontFace& face = *faces_[g.face];
      ArrangedGlyph a;
      a.face = g.face;
      a.advance = k == 0 ? size_ + options_.letter_spacing : 0;
      a.x = (width_ - w * s) / 2 + s * (g.pen_x + g.x_offset);
      // Centres the shrunken em box in the cell, then goes down one scaled ascent to the baseline.
      // At size 10 and s 2/3 the gap above is about 1.67.
      a.dy = size_ * (1 - s) / 2 + s * (face.metrics().em_ascent * face.scale(size_) + g.y_offset);
      a.cluster_begin = begin + g.cluster_begin;
      a.cluster_end = begin + g.cluster_end;
      a.scale = s;
      a.gid = g.gid;
      push(a, k == 0 ? Role::cell : Role::cell_follower);
    }
  }

  void plain(std::uint32_t begin, std::uint32_t end) {
    std::vector<detail::Segment> segments;
    detail::itemize(faces_, text_.substr(begin, end - begin), segments);
    for (detail::Segment seg : segments) {
      // Itemising saw only the piece; shaping takes the whole text as context, so offsets must
      // count from its start.
      seg.begin += begin;
      seg.end += begin;
      segment(seg);
    }
  }

  // Splits a face run by orientation and sets each part.
  void segment(const detail::Segment& seg) {
    orients_.clear();
    bool any_either = false;
    Orient prev = Orient::upright;
    for (std::uint32_t i = seg.begin; i < seg.end;) {
      const auto d = decode_at(text_, i);
      Orient o = orient_of(d.cp, orientation_);
      // A mark oriented unlike its base would start a new part and be shaped apart from it.
      if (i > seg.begin && follows_previous(d.cp)) o = prev;
      any_either = any_either || o == Orient::either;
      orients_.push_back({i, o});
      prev = o;
      i += static_cast<std::uint32_t>(d.len);
    }
    // Costs an extra shaping, so it runs only when needed. No `either` is left afterwards, so each
    // part below is upright or rotated.
    if (any_either) settle_either(seg);
    std::size_t k = 0;
    while (k < orients_.size()) {
      std::size_t j = k;
      while (j < orients_.size() && orients_[j].second == orients_[k].second) ++j;
      detail::Segment part = seg;
      part.begin = orients_[k].first;
      part.end = j < orients_.size() ? orients_[j].first : seg.end;
      set(part, orients_[k].second == Orient::upright);
      k = j;
    }
  }

  // A character that may stand either way is upright when the vertical
  // shaping gave it a glyph of its own (a vertical form), else turned.
  void settle_either(const detail::Segment& seg) {
    shaper_.shape(faces_, text_, seg, HB_DIRECTION_TTB, options_.letter_spacing != 0);
    const auto infos = shaper_.infos();
    const FontFace& face = *faces_[seg.face];
    for (auto& [offset, o] : orients_) {
      if (o != Orient::either) continue;
      // After shaping, `codepoint` holds a glyph id; one that differs from the font's plain
      // mapping shows a substitution.
      const std::uint32_t nominal = face.nominal_glyph(decode_at(text_, offset).cp);
      bool substituted = false;
      for (const hb_glyph_info_t& info : infos) {
        if (info.cluster == offset && info.codepoint != nominal) substituted = true;
      }
      o = substituted ? Orient::upright : Orient::rotated;
    }
  }

  void set(const detail::Segment& part, bool upright) {
    shaper_.shape(faces_, text_, part, upright ? HB_DIRECTION_TTB : HB_DIRECTION_LTR, options_.letter_spacing != 0);
    const auto infos = shaper_.infos();
    const auto pos = shaper_.positions();
    const FontFace& face = *faces_[part.face];
    const double s = face.scale(size_);
    const FaceMetrics& m = face.metrics();
    for (std::size_t i = 0; i < infos.size(); ++i) {
      ArrangedGlyph a;
      a.face = part.face;
      a.gid = infos[i].codepoint;
      a.cluster_begin = infos[i].cluster;
      a.cluster_end = detail::cluster_end(infos, i, part.end);
      const double spacing = detail::ends_cluster(infos, i) ? options_.letter_spacing : 0;
      if (upright) {
        // HarfBuzz counts y upwards and the column downwards, hence the signs: at s 0.01 a
        // y_advance of -1000 becomes 10. Vertical x offsets count from the centre line, so -500 in
        // a column 12 wide gives x 1.
        a.advance = -pos[i].y_advance * s + spacing;
        a.x = width_ / 2 + pos[i].x_offset * s;
        a.dy = -pos[i].y_offset * s;
      } else {
        a.rotated = true;
        a.advance = pos[i].x_advance * s + spacing;
        // Placed as if unturned, its box centred in the column and halfway down its advance, so a
        // quarter turn about that point keeps it in place. With width 12, advance 6, s 0.01,
        // ascent 880, descent 120 and no offsets, x is 3 and dy is 3 + 3.8 = 6.8.
        a.x = (width_ - a.advance) / 2 + pos[i].x_offset * s;
        a.dy = a.advance / 2 + (m.em_ascent - m.em_descent) * s / 2 - pos[i].y_offset * s;
      }
      push(a, upright ? Role::upright : Role::other);
    }
  }

  enum class Role : std::uint8_t { upright, other, cell, cell_follower };

  // Glyphs are added only here, which keeps `roles_[i]` matched to `out_[i]`.
  void push(const ArrangedGlyph& a, Role role) {
    out_.push_back(a);
    roles_.push_back(role);
  }

  void trim() {
    const double half = size_ / 2;
    detail::spacing_trim(
        std::span<const ArrangedGlyph>(out_), text_, size_, options_.letter_spacing, options_.spacing_trim,
        options_.line_start, [&](std::size_t i) { return roles_[i] == Role::upright; },
        [&](std::size_t i, bool leading) {
          // Losing the leading half also moves the glyph up, or it would stick out past its
          // shortened advance. At size 10, 」 before 「 drops from 10 to 5, and the pair from 20 to
          // 15.
          out_[i].advance -= half;
          if (leading) out_[i].dy -= half;
        });
  }

  Chain faces_;
  std::string_view text_;
  double size_;
  TextOrientation orientation_;
  const ShapeOptions& options_;
  double width_;
  detail::Shaper shaper_;
  std::vector<std::pair<std::uint32_t, Orient>> orients_;
  std::vector<ArrangedGlyph> out_;
  std::vector<Role> roles_;
};

}  // namespace

std::vector<ArrangedGlyph> arrange_vertical(Chain faces, std::string_view text, double size,
                                            TextOrientation orientation, const ShapeOptions& options,
                                            double column_width) {
  if (text.empty() || faces.empty()) return {};
  return Arranger(faces, text, size, orientation, options, column_width).run();
}

double column_length(Chain faces, std::string_view text, double size, TextOrientation orientation,
                     const ShapeOptions& options) {
  double len = 0;
  // The column width affects only x, so 0 will do.
  for (const ArrangedGlyph& g : arrange_vertical(faces, text, size, orientation, options, 0)) len += g.advance;
  return len;
}

}  // namespace vornask::text
