// One loaded font face: its bytes, HarfBuzz objects made once, metrics,
// coverage and glyph outlines.
#pragma once

#include <hb.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/path.hpp"
#include "platform/hb/hb.hpp"
#include "text/font_data.hpp"
#include "text/style_types.hpp"

namespace vornask::text {

namespace detail {
class Memo;
}  // namespace detail

// Font units, y up as in the font. Descents are positive distances below the
// baseline; offsets are signed heights above it.
struct FaceMetrics {
  std::uint32_t units_per_em = 1000;
  double ascender = 0;  // as HarfBuzz reads it (typo metrics when the font asks for them, else hhea)
  double descender = 0;
  double line_gap = 0;
  // The em box: one em tall; from the BASE ideographic baseline, else the
  // typo metrics when they span one em, else ascender and descender scaled
  // to one em.
  double em_ascent = 0;
  double em_descent = 0;
  double cap_height = 0;  // OS/2, else the height of "H", else 0.7 em
  double x_height = 0;    // OS/2, else the height of "x", else 0.5 em
  double underline_offset = 0;  // top of the underline; post, else -0.1 em
  double underline_thickness = 0;  // post, else 0.05 em
  double strikeout_offset = 0;     // top of the stroke; OS/2, else 0.3 em
  double strikeout_thickness = 0;  // OS/2, else 0.05 em
  bool has_vertical_metrics = false;  // vhea and vmtx
};

struct FaceInfo {
  std::string id{};
  std::string family{};
  FontWeight weight = FontWeight::normal;
  FontStyle style = FontStyle::normal;
};

class FontFace {
 public:
  // A face from a font file's bytes (face 0 of a collection), or null when
  // they hold no usable face: no face at all, no glyphs, or units per em
  // outside 16..16384.
  static std::shared_ptr<const FontFace> from_bytes(FaceInfo info, std::shared_ptr<const FontData> data);

  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();

  const std::string& id() const { return info_.id; }
  const std::string& family() const { return info_.family; }
  FontWeight weight() const { return info_.weight; }
  FontStyle style() const { return info_.style; }

  // The font file's bytes, shared with every face of the same file.
  std::span<const std::uint8_t> bytes() const { return data_->bytes(); }
  const std::shared_ptr<const FontData>& data() const { return data_; }

  std::uint32_t units_per_em() const { return metrics_.units_per_em; }
  std::int32_t ascender() const { return static_cast<std::int32_t>(metrics_.ascender); }
  const FaceMetrics& metrics() const { return metrics_; }
  // Points per font unit at a font size.
  double scale(double size) const { return size / metrics_.units_per_em; }
  std::uint16_t fs_type() const { return fs_type_; }
  std::uint32_t glyph_count() const { return glyph_count_; }

  // Whether the character map has a glyph for the character.
  bool covers(char32_t c) const {
    if (c < 0x100) return ((latin1_[c >> 6] >> (c & 63)) & 1) != 0;
    return covers_above_latin1(c);
  }
  // Bit c of word c / 64: whether U+0000..U+00FF character c is covered.
  const std::array<std::uint64_t, 4>& latin1_coverage() const { return latin1_; }
  // The character map's glyph (0 when not covered).
  std::uint32_t nominal_glyph(char32_t c) const;
  // The horizontal advance in font units.
  double h_advance(std::uint32_t gid) const;

  // The outline at a size, in points from the glyph origin on the baseline,
  // y down, quadratic curves raised to cubics; nothing at a size that is not
  // positive and finite, or for a glyph without an outline.
  std::optional<std::vector<image::PathCmd>> glyph_path(std::uint32_t gid, double size) const;

  // At a scale of one unit per font unit, without hinting; shared by every
  // shaping call.
  hb_font_t* hb_font() const { return font_.get(); }
  hb_face_t* hb_face() const { return face_.get(); }

  // What the text work of this face's call keeps between its steps (runs
  // shaped with this face first in the chain, scratch objects).
  detail::Memo& memo() const;

 private:
  FontFace(FaceInfo info, std::shared_ptr<const FontData> data);
  bool open();
  bool covers_above_latin1(char32_t c) const;

  FaceInfo info_;
  std::shared_ptr<const FontData> data_;
  platform::hb::Blob blob_;
  platform::hb::Face face_;
  platform::hb::Font font_;
  platform::hb::DrawFuncs draw_;
  FaceMetrics metrics_;
  std::uint16_t fs_type_ = 0;
  std::uint32_t glyph_count_ = 0;
  // Which of U+0000..U+00FF the character map covers, read once: most text
  // asks only these.
  std::array<std::uint64_t, 4> latin1_{};
  mutable std::unique_ptr<detail::Memo> memo_;
};

// The faces text is shaped with, in order of preference.
using Chain = std::span<const FontFace* const>;

}  // namespace vornask::text
