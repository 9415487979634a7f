// Shared by horizontal shaping, vertical arrangement and line breaking:
// itemising text into face and script runs, running HarfBuzz on one run, and
// the spacing trim of fullwidth punctuation.
#pragma once

#include <hb.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/hb/hb.hpp"
#include "platform/utf8/utf8.hpp"
#include "text/font.hpp"
#include "text/style_types.hpp"

namespace vornask::text::detail {

// Characters that take no part in face choice: default ignorables
// (variation selectors, joiners) and controls.
bool is_ignorable_above_latin1(char32_t c);
inline bool is_ignorable(char32_t c) {
  // Below U+0100 only the controls and the soft hyphen.
  if (c < 0x100) return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD;
  return is_ignorable_above_latin1(c);
}

struct Char {
  char32_t cp;
  std::uint32_t len;
};

// The character at byte i (< text.size()) as UTF-8 decoding reads it, with
// ASCII and the rest of Latin-1 read in place: most text is only these.
inline Char char_at(std::string_view text, std::uint32_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) return {b, 1};
  if ((b == 0xC2 || b == 0xC3) && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if ((next & 0xC0) == 0x80) return {static_cast<char32_t>(((b & 0x1Fu) << 6) | (next & 0x3Fu)), 2};
  }
  const auto d = platform::utf8::decode_at(text, i);
  return {d.cp, static_cast<std::uint32_t>(d.len)};
}

struct Segment {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  std::uint32_t face = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
  // Known to hold only what `plain_words` accepts (false: not looked at).
  bool plain = false;
};

// Face and script runs of the text, in order. Each grapheme cluster goes to
// the first face covering all its characters (the first face when none
// does); common and inherited characters join the run around them, and the
// Han, kana and bopomofo scripts count as one.
void itemize(Chain faces, std::string_view text, std::vector<Segment>& out);

// The features of letter-spaced text: no ligatures.
inline constexpr hb_feature_t no_ligatures[] = {
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('d', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};

// What HarfBuzz gives for one glyph of a horizontal run, in font units.
struct RawGlyph {
  std::uint32_t gid = 0;
  std::uint32_t cluster = 0;
  hb_position_t x_advance = 0;
  hb_position_t x_offset = 0;
  hb_position_t y_offset = 0;
};

// One HarfBuzz buffer for every run of a call.
class Shaper {
 public:
  Shaper();

  // Shapes text[seg.begin, seg.end) in its face with the whole text as
  // context; clusters are byte offsets into the text. Ligatures are turned
  // off for letter-spaced text.
  void shape(Chain faces, std::string_view text, const Segment& seg, hb_direction_t direction, bool spaced);
  // Shapes a piece of text alone, left to right, with no context; clusters
  // are byte offsets into the piece.
  void shape_alone(const FontFace& face, std::string_view piece, hb_script_t script, bool spaced);

  std::span<const hb_glyph_info_t> infos() const;
  std::span<const hb_glyph_position_t> positions() const;
  // Appends the last shaping's glyphs, clusters moved by `offset`.
  void append_raw(std::vector<RawGlyph>& out, std::uint32_t offset = 0) const;

  hb_language_t language() const { return ja_; }

 private:
  void run(hb_font_t* font, hb_direction_t direction, hb_script_t script, bool spaced);

  platform::hb::Buffer buffer_;
  hb_language_t ja_;
};

// For each glyph of a run in logical order, the end of its cluster: the next
// glyph's cluster when it differs, else the end of the run.
template <typename Glyph>
std::uint32_t cluster_end(std::span<const Glyph> infos, std::size_t i, std::uint32_t run_end) {
  const std::uint32_t c = infos[i].cluster;
  for (std::size_t j = i + 1; j < infos.size(); ++j) {
    if (infos[j].cluster != c) return infos[j].cluster;
  }
  return run_end;
}

// Whether glyph i is the last of its cluster (letter spacing goes after it).
template <typename Glyph>
bool ends_cluster(std::span<const Glyph> infos, std::size_t i) {
  return i + 1 == infos.size() || infos[i + 1].cluster != infos[i].cluster;
}

enum class MarkKind : std::uint8_t { none, opening, closing };

// A fullwidth bracket or stop whose blank half is before it (opening) or
// after it (closing).
MarkKind mark_kind(char32_t c);

// The single character of text[begin, end), or 0 when the range holds
// more or less than one.
char32_t single_char(std::string_view text, std::uint32_t begin, std::uint32_t end);

// Spacing trim over one run of glyphs in order (shaped or arranged): a glyph
// takes part when `allowed(i)`, it forms its cluster alone, it is fullwidth
// (at least 0.9 em without letter spacing) and its character is a bracket or
// stop. `trim(i, leading)` removes half an em from its leading or trailing
// side.
template <typename Glyph, typename Allowed, typename Trim>
void spacing_trim(std::span<const Glyph> glyphs, std::string_view text, double size, double letter_spacing,
                  TextSpacingTrim mode, bool line_start, Allowed&& allowed, Trim&& trim) {
  if (mode == TextSpacingTrim::space_all) return;
  const auto kind_of = [&](std::size_t i) {
    const Glyph& g = glyphs[i];
    const bool lone = (i == 0 || glyphs[i - 1].cluster_begin != g.cluster_begin) &&
                      (i + 1 == glyphs.size() || glyphs[i + 1].cluster_begin != g.cluster_begin);
    if (!allowed(i) || !lone || g.advance - letter_spacing < 0.9 * size) return MarkKind::none;
    return mark_kind(single_char(text, g.cluster_begin, g.cluster_end));
  };
  MarkKind prev = MarkKind::none;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const MarkKind kind = kind_of(i);
    if (i == 0 && line_start && mode == TextSpacingTrim::trim_start && kind == MarkKind::opening) trim(i, true);
    if (prev != MarkKind::none && kind != MarkKind::none) {
      // Of two adjacent marks the blank half between them goes once.
      if (prev == MarkKind::closing) {
        trim(i - 1, false);
      } else if (kind == MarkKind::opening) {
        trim(i, true);
      }
    }
    prev = kind;
  }
}

}  // namespace vornask::text::detail
