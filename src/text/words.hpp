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
  // (about 20 bytes a glyph) whatever the number of distinct words.
  static constexpr std::size_t max_words = 1 << 12;
  static constexpr std::size_t max_glyphs = 1 << 14;
  // Longer pieces are shaped without being kept.
  static constexpr std::size_t max_word_bytes = 64;

  // The words of a script and ligature setting, or null when runs of them
  // may not be built from words; the face is asked once.
  class Store;
  Store* store(const FontFace& face, hb_script_t script, bool spaced);

  // Appends the glyphs of text[begin, end), a run whose every piece (a word,
  // or the spaces between words) is shaped alone or found, clusters as byte
  // offsets into the text.
  static void append(Store& store, const FontFace& face, std::string_view text, std::uint32_t begin,
                     std::uint32_t end, Shaper& shaper, std::vector<RawGlyph>& out);

  class Store {
   public:
    Store(hb_script_t script, bool spaced) : script_(script), spaced_(spaced) {}

   private:
    friend class Words;
    struct Hash {
      using is_transparent = void;
      std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Everything HarfBuzz reads beyond the face and the piece: the script and
    // the features (direction and language are fixed).
    hb_script_t script_;
    bool spaced_;
    std::unordered_map<std::string, std::vector<RawGlyph>, Hash, std::equal_to<>> shapes_;
    std::size_t glyphs_ = 0;
  };

 private:
  struct Verdict {
    hb_script_t script;
    bool spaced;
    std::unique_ptr<Store> store;  // null: refused
  };
  std::vector<Verdict> verdicts_;
};

}  // namespace vornask::text::detail
