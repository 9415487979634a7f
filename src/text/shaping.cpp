/*
 * Cuts text into segments of one face and one script, and has HarfBuzz shape a segment or a lone
 * piece. `itemize` tries the cheapest answer first: printable Latin-1 in the first face, then
 * other Latin-1 that needs no second face, and last a walk by character or grapheme cluster. Its
 * segments cover the text in order without gaps, and `shape` takes them one at a time. A single
 * buffer holds the latest result, so the glyphs must be read before the next shaping call.
 */
#include "text/shaping.hpp"

#include <unicode/uchar.h>

#include <array>
#include <memory>

#include "platform/icu/break_iterator.hpp"
#include "platform/utf8/utf8.hpp"

namespace vornask::text::detail {

namespace {

bool is_real_script(hb_script_t s) {
  return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN && s != HB_SCRIPT_INVALID;
}

// Scripts that shape alike and mix freely in one line of Japanese or Chinese.
hb_script_t script_class(hb_script_t s) {
  // Used for comparison only: a segment that starts in Hiragana and goes on in Han keeps Hiragana
  // as its script.
  switch (s) {
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_BOPOMOFO:
      return HB_SCRIPT_HAN;
    default:
      return s;
  }
}

// The first real script in the range decides, so leading digits and punctuation are passed over:
// "1a" is Latin, "12" is common.
hb_script_t script_of(hb_unicode_funcs_t* ufuncs, std::string_view text, std::uint32_t begin, std::uint32_t end) {
  for (std::uint32_t i = begin; i < end;) {
    const Char d = char_at(text, i);
    // ASCII: letters are Latin, the rest common.
    if (d.cp < 0x80) {
      // Setting bit 0x20 folds case: 'A' (0x41) becomes 'a' (0x61), and no non-letter below 0x80
      // lands in a..z.
      if ((d.cp | 0x20) >= 'a' && (d.cp | 0x20) <= 'z') return HB_SCRIPT_LATIN;
      ++i;
      continue;
    }
    const hb_script_t s = hb_unicode_script(ufuncs, d.cp);
    if (is_real_script(s)) return s;
    i += d.len;
  }
  return HB_SCRIPT_COMMON;
}

// Ignorable characters are skipped, so a joiner or variation selector missing from a font does not
// push its cluster to another face.
bool covers_all(const FontFace& face, std::string_view text, std::uint32_t begin, std::uint32_t end) {
  for (std::uint32_t i = begin; i < end;) {
    const Char d = char_at(text, i);
    if (!is_ignorable(d.cp) && !face.covers(d.cp)) return false;
    i += d.len;
  }
  return true;
}

bool only_ignorables(std::string_view text, std::uint32_t begin, std::uint32_t end) {
  for (std::uint32_t i = begin; i < end;) {
    const Char d = char_at(text, i);
    if (!is_ignorable(d.cp)) return false;
    i += d.len;
  }
  return true;
}

// Whether every character is printable Latin-1 (no control, no soft hyphen)
// covered by the face: the text is then one run of plain words in it.
bool plain_in(const FontFace& face, std::string_view text) {
  // Printable ASCII, and U+00A0..U+00FF but the soft hyphen.
  static constexpr std::array<std::uint64_t, 4> printable = [] {
    std::array<std::uint64_t, 4> bits{};
    for (unsigned c = 0; c < 0x100; ++c) {
      // One bit per code point, 64 to a word: 'A' is 65, so word 1, bit 1.
      if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c != 0xAD)) bits[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
    return bits;
  }();
  const std::array<std::uint64_t, 4>& covered = face.latin1_coverage();
  const std::array<std::uint64_t, 4> ok = {printable[0] & covered[0], printable[1] & covered[1],
                                           printable[2] & covered[2], printable[3] & covered[3]};
  const auto has = [&](unsigned c) { return ((ok[c >> 6] >> (c & 63)) & 1) != 0; };
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size;) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (!has(b)) return false;
      ++i;
      continue;
    }
    // Lead bytes C2 and C3 encode exactly U+0080..U+00FF; any other lead byte, or a sequence cut
    // short, leaves the text to the slower paths.
    if ((b != 0xC2 && b != 0xC3) || i + 1 >= size) return false;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    // For "é", C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    if ((next & 0xC0) != 0x80 || !has(((b & 0x1Fu) << 6) | (next & 0x3Fu))) return false;
    i += 2;
  }
  return true;
}

}  // namespace

bool is_ignorable_above_latin1(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
         u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR;
}

void itemize(Chain faces, std::string_view text, std::vector<Segment>& out) {
  out.clear();
  if (text.empty() || faces.empty()) return;
  const auto size = static_cast<std::uint32_t>(text.size());
  hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
  if (plain_in(*faces[0], text)) {
    out.push_back(Segment{0, size, 0, script_of(ufuncs, text, 0, size), true});
    return;
  }
  // Faces are chosen only when the first does not cover everything.
  bool covered = true;
  bool latin1 = true;
  bool plain = true;  // Latin-1 without controls or the soft hyphen
  // Stops once neither question is open. `plain` may then be stale, but it is read only while
  // `latin1` holds, and in that case the loop has seen the whole text.
  for (std::uint32_t i = 0; i < size && (latin1 || (covered && faces.size() > 1));) {
    const Char d = char_at(text, i);
    if (d.cp >= 0x100) latin1 = false;
    const bool ignorable = is_ignorable(d.cp);
    if (ignorable) plain = false;
    if (covered && faces.size() > 1 && !ignorable && !faces[0]->covers(d.cp)) covered = false;
    i += d.len;
  }
  const bool choose = faces.size() > 1 && !covered;
  if (!choose && latin1) {
    // Every character below U+0100 is Latin or common, so the text is one
    // run, in the script of its first Latin character.
    out.push_back(Segment{0, size, 0, script_of(ufuncs, text, 0, size), plain});
    return;
  }
  // ICU's grapheme clusters are needed only when some character joins the
  // one before it (marks, joiners, conjoining jamo, flags).
  bool simple = true;
  for (std::uint32_t i = 0; choose && i < size && simple;) {
    const Char d = char_at(text, i);
    const auto gcb = u_getIntPropertyValue(static_cast<UChar32>(d.cp), UCHAR_GRAPHEME_CLUSTER_BREAK);
    // A coarse test: precomposed Hangul syllables have a break class of their own, so they also
    // send the text to ICU.
    if (gcb != U_GCB_OTHER && gcb != U_GCB_CONTROL && gcb != U_GCB_CR && gcb != U_GCB_LF) simple = false;
    i += d.len;
  }
  std::unique_ptr<platform::icu::BreakIterator> graphemes;
  if (choose && !simple) {
    graphemes = platform::icu::BreakIterator::characters();
    graphemes->set_text(text);
  }
  Segment cur;
  bool open = false;
  std::uint32_t pos = 0;
  // Kept one boundary ahead of `end`; when the iterator runs out, the text size stands in for it.
  std::int32_t next_boundary = graphemes ? graphemes->first_after_start() : 0;
  while (pos < size) {
    std::uint32_t end;
    if (graphemes) {
      end = static_cast<std::uint32_t>(next_boundary);
      next_boundary = graphemes->next();
      if (next_boundary < 0) next_boundary = static_cast<std::int32_t>(size);
    } else {
      end = pos + char_at(text, pos).len;
    }
    std::uint32_t face = 0;
    if (choose) {
      if (only_ignorables(text, pos, end)) {
        // A cluster of ignorables alone stays in the open segment's face, so it does not split the
        // run.
        face = open ? cur.face : 0;
      } else {
        for (std::uint32_t f = 0; f < faces.size(); ++f) {
          if (covers_all(*faces[f], text, pos, end)) {
            face = f;
            break;
          }
        }
      }
    }
    const hb_script_t script = script_of(ufuncs, text, pos, end);
    if (!open) {
      cur = Segment{pos, end, face, script, false};
      open = true;
    } else if (face == cur.face &&
               (!is_real_script(script) || !is_real_script(cur.script) ||
                script_class(script) == script_class(cur.script))) {
      cur.end = end;
      // A segment opened by common text takes the first real script that joins it: "12あ" in one
      // face becomes a single Hiragana segment.
      if (!is_real_script(cur.script)) cur.script = script;
    } else {
      out.push_back(cur);
      cur = Segment{pos, end, face, script, false};
    }
    pos = end;
  }
  // The text is not empty here, so the loop has opened a segment and the last one is still to be
  // stored.
  out.push_back(cur);
}

Shaper::Shaper() : buffer_(hb_buffer_create()), ja_(hb_language_from_string("ja", 2)) {}

void Shaper::shape(Chain faces, std::string_view text, const Segment& seg, hb_direction_t direction, bool spaced) {
  hb_buffer_t* b = buffer_.get();
  hb_buffer_clear_contents(b);
  // The whole text is passed with the segment's range, so HarfBuzz sees the characters around it
  // and cluster values count bytes from the start of the text.
  hb_buffer_add_utf8(b, text.data(), static_cast<int>(text.size()), seg.begin, static_cast<int>(seg.end - seg.begin));
  run(faces[seg.face]->hb_font(), direction, seg.script, spaced);
}

void Shaper::shape_alone(const FontFace& face, std::string_view piece, hb_script_t script, bool spaced) {
  hb_buffer_t* b = buffer_.get();
  hb_buffer_clear_contents(b);
  // Here the piece is all HarfBuzz sees: no neighbour affects its shaping, and clusters count from
  // the start of the piece.
  hb_buffer_add_utf8(b, piece.data(), static_cast<int>(piece.size()), 0, static_cast<int>(piece.size()));
  run(face.hb_font(), HB_DIRECTION_LTR, script, spaced);
}

void Shaper::run(hb_font_t* font, hb_direction_t direction, hb_script_t script, bool spaced) {
  hb_buffer_t* b = buffer_.get();
  // Every property is set here, so nothing comes from the process locale.
  hb_buffer_set_direction(b, direction);
  hb_buffer_set_language(b, ja_);
  hb_buffer_set_script(b, script);
  // Cluster values stay in order and a grapheme's characters share one, so the last glyph of a
  // cluster can be found by comparing it with the next glyph.
  hb_buffer_set_cluster_level(b, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
  // The 3 is the number of features read from `no_ligatures` and has to change with that array.
  hb_shape(font, b, spaced ? no_ligatures : nullptr, spaced ? 3 : 0);
}

// Adds to `out` without clearing it, in unscaled font units. The offset moves a lone piece's
// clusters to its place in the text: cluster 2 of a piece at byte 10 becomes 12.
void Shaper::append_raw(std::vector<RawGlyph>& out, std::uint32_t offset) const {
  const auto in = infos();
  const auto pos = positions();
  for (std::size_t i = 0; i < in.size(); ++i) {
    out.push_back(RawGlyph{in[i].codepoint, in[i].cluster + offset, pos[i].x_advance, pos[i].x_offset,
                           pos[i].y_offset});
  }
}

// The span points into the buffer's own storage, so it holds only until the buffer is next
// changed.
std::span<const hb_glyph_info_t> Shaper::infos() const {
  unsigned n = 0;
  const hb_glyph_info_t* p = hb_buffer_get_glyph_infos(buffer_.get(), &n);
  return {p, n};
}

std::span<const hb_glyph_position_t> Shaper::positions() const {
  unsigned n = 0;
  const hb_glyph_position_t* p = hb_buffer_get_glyph_positions(buffer_.get(), &n);
  return {p, n};
}

// Ideographic and fullwidth commas and stops count as closing, like the brackets; ASCII marks such
// as ')' and ',' give none.
MarkKind mark_kind(char32_t c) {
  switch (c) {
    case U'」': case U'』': case U'）': case U'］': case U'｝': case U'〉': case U'》': case U'】':
    case U'〕': case U'〗': case U'〙': case U'、': case U'。': case U'，': case U'．': case U'”':
    case U'’':
      return MarkKind::closing;
    case U'「': case U'『': case U'（': case U'［': case U'｛': case U'〈': case U'《': case U'【':
    case U'〔': case U'〖': case U'〘': case U'“': case U'‘':
      return MarkKind::opening;
    default:
      return MarkKind::none;
  }
}

// Gives 0 for an empty range, one past the text, or one that is not exactly one character: in
// "。」", bytes 0 to 3 give U+3002, while 0 to 6 give 0.
char32_t single_char(std::string_view text, std::uint32_t begin, std::uint32_t end) {
  if (begin >= end || end > text.size()) return 0;
  const Char d = char_at(text, begin);
  return begin + d.len == end ? d.cp : 0;
}

}  // namespace vornask::text::detail
