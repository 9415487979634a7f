// Word reuse: a run of plain words shaped in a face whose space glyph takes
// part in no lookup of the shaping plan is the words shaped alone, side by
// side, since nothing can reach across a space. Invoice-like text repeats a
// few words endlessly, so each word goes through HarfBuzz once per call.
#pragma once

#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/font.hpp"
#include "text/shaping.hpp"

namespace vornask::text::detail {

// Whether a space in a run of this face, script and ligature setting leaves
// the glyphs on either side exactly as they are when each side is shaped
// alone. Only the Latin and common scripts, whose shaping reads nothing of
// the text around a run, are considered; a face is refused when the space
// glyph is in any lookup of the plan (as a glyph or as the "any other
// glyph" class of a class-based rule), when a lookup could skip it, when
// the plan picks random alternates, or when the face has tables that
// position outside the plan (legacy kerning, AAT).
bool spaces_stand_apart(const FontFace& face, hb_script_t script, bool spaced);

// Whether text[begin, end) holds only printable ASCII and Latin-1 letters
// and signs (no controls, no soft hyphen), so every character is a cluster
// of its own and none is a mark.
bool plain_words(std::string_view text, std::uint32_t begin, std::uint32_t end);

// The words a face has shaped in this call, as HarfBuzz gave them (font
// units, clusters from the word's first byte), so one entry serves every
// size.
class Words {
 public:
  // What a store keeps before it starts afresh, bounding a call's memory
  // (about 12 bytes a glyph and 64 a word) whatever the number of distinct
  // words.
  static constexpr std::size_t max_words = 1 << 12;
  static constexpr std::size_t max_glyphs = 1 << 14;
  // Longer pieces are shaped without being kept.
  static constexpr std::size_t max_word_bytes = 64;

  // The words of a script and ligature setting, or null when runs of them
  // may not be built from words; the face is asked once.
  class Store;
  Store* store(const FontFace& face, hb_script_t script, bool spaced);

  // One glyph of a piece as kept: font units, the cluster and the end of its
  // cluster as byte offsets into the piece.
  struct Glyph {
    std::int32_t x_advance;
    std::int16_t x_offset;
    std::int16_t y_offset;
    std::uint16_t gid;
    std::uint8_t cluster;
    std::uint8_t cluster_end;
  };

  // Calls `emit(offset, glyphs)` for each piece of text[begin, end) (a
  // word, or the spaces between words) in order, with the piece's glyphs
  // shaped alone or found; `offset` is where the piece starts in the text.
  // The glyphs handed over stay valid only during the call. False, having
  // emitted part of the run, when a piece cannot be handed over so (see
  // `Store::shape`): the run is then to be shaped whole.
  template <typename Emit>
  static bool each_piece(Store& store, const FontFace& face, std::string_view text, std::uint32_t begin,
                         std::uint32_t end, Shaper& shaper, Emit&& emit);

  class Store {
   public:
    Store(hb_script_t script, bool spaced) : script_(script), spaced_(spaced) {}

   private:
    friend class Words;
    struct Hash {
      using is_transparent = void;
      std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
      std::uint32_t first;  // into glyphs_
      std::uint32_t count;
    };
    // The piece shaped and kept (in `glyphs_`), or, when too long to keep,
    // held in `loose_` until the next piece. Empty when the piece does not
    // fit the compact fields (a glyph past 65,535, an offset past 16 bits, a
    // piece past 255 bytes) or its clusters cannot be told from it alone.
    std::span<const Glyph> shape(const FontFace& face, std::string_view piece, Shaper& shaper, bool keep);

    // Everything HarfBuzz reads beyond the face and the piece: the script and
    // the features (direction and language are fixed).
    hb_script_t script_;
    bool spaced_;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> shapes_;
    std::vector<Glyph> glyphs_;
    std::vector<Glyph> loose_;
  };

 private:
  struct Verdict {
    hb_script_t script;
    bool spaced;
    std::unique_ptr<Store> store;  // null: refused
  };
  std::vector<Verdict> verdicts_;
};

template <typename Emit>
bool Words::each_piece(Store& store, const FontFace& face, std::string_view text, std::uint32_t begin,
                       std::uint32_t end, Shaper& shaper, Emit&& emit) {
  std::uint32_t i = begin;
  while (i < end) {
    const bool blank = text[i] == ' ';
    std::uint32_t j = i + 1;
    while (j < end && (text[j] == ' ') == blank) ++j;
    const std::string_view piece = text.substr(i, j - i);
    std::span<const Glyph> glyphs;
    if (auto it = store.shapes_.find(piece); it != store.shapes_.end()) {
      glyphs = std::span<const Glyph>(store.glyphs_).subspan(it->second.first, it->second.count);
    } else {
      glyphs = store.shape(face, piece, shaper, piece.size() <= max_word_bytes);
    }
    if (glyphs.empty()) return false;
    emit(i, glyphs);
    i = j;
  }
  return true;
}

}  // namespace vornask::text::detail
