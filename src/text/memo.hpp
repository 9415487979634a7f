// What the text work of one call keeps on a face between its steps: layout
// measures a run, lays it out and the renderer draws it, each time with the
// same faces, text, size and options, so a run that is not built from the
// face's words is shaped once. Faces belong to the call that loaded them, so
// nothing outlives the call.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/icu/break_iterator.hpp"
#include "text/shape.hpp"
#include "text/shaping.hpp"
#include "text/words.hpp"

namespace vornask::text::detail {

class Memo {
 public:
  // Shaped runs are kept in two generations of at most this many glyphs
  // each: when the newer fills, the older is dropped, so a call's memory
  // stays bounded whatever its length while the runs used again soon (a
  // table cell measured, then laid out) stay found. Keeping every run until
  // the drawing would cost about 50 bytes a glyph for the whole document.
  static constexpr std::size_t generation_glyphs = 1 << 11;

  // The key of a horizontal run: the chain, the size, what of the options
  // horizontal shaping reads (not the vertical combine) and the text;
  // written over `out`, whose storage is kept from call to call.
  static void key(Chain faces, std::string_view text, double size, const ShapeOptions& options, std::string& out);

  // The glyphs remembered under a key, or null. What is returned stays
  // valid until the next `keep`.
  const std::vector<ShapedGlyph>* find(std::string_view key);
  const std::vector<ShapedGlyph>& keep(std::string key, std::vector<ShapedGlyph> glyphs);

  // Buffers reused by every run shaped in this face, so a run allocates
  // only what it keeps.
  struct Scratch {
    std::string key;
    std::vector<Segment> segments;
    std::vector<RawGlyph> raw;
    std::vector<ShapedGlyph> glyphs;
  };
  Scratch& scratch() { return scratch_; }

  // One HarfBuzz buffer for every run shaped in this face.
  Shaper& shaper() { return shaper_; }

  // The words shaped in this face.
  Words& words() { return words_; }

  // A line break iterator under a locale such as "ja@lb=strict", opened
  // once; its text is the last caller's.
  platform::icu::BreakIterator& lines(const char* locale);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Runs = std::unordered_map<std::string, std::vector<ShapedGlyph>, Hash, std::equal_to<>>;
  Runs newer_;
  Runs older_;
  std::size_t newer_glyphs_ = 0;
  Shaper shaper_;
  Scratch scratch_;
  Words words_;
  std::map<std::string, std::unique_ptr<platform::icu::BreakIterator>, std::less<>> lines_;
};

}  // namespace vornask::text::detail
