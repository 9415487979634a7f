// One face as a PDF font: a Type 0 font over a CID font, Identity-H codes,
// widths, a ToUnicode map from the clusters the glyphs were drawn for, and
// the face's subset of the glyphs drawn, made once when the file is written.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render_pdf/objects.hpp"
#include "text/font.hpp"

namespace vornask::render::pdf {

class PdfFont {
 public:
  // The face as a PDF font, or nothing when PDF cannot embed it: no glyphs,
  // or neither TrueType nor CFF outlines (CFF2 included).
  static std::unique_ptr<PdfFont> open(const text::FontFace& face, std::string resource_name);

  const std::string& resource_name() const { return name_; }
  bool used() const { return !gids_.empty(); }

  // The two-byte code of a glyph and its /W width, its use recorded.
  struct Code {
    std::uint16_t code;
    double width;
  };
  Code use(std::uint32_t gid) {
    const Slot& s = slot(gid);
    return {s.code, s.width};
  }
  // The glyph's advance in thousandths of an em, as /W gives it.
  double width_of(std::uint32_t gid) const;
  // A glyph drawn alone for `text`: its use recorded, and its code mapped to
  // the text it was first drawn for. `maps` is false when the code already
  // stands for another text (the caller then marks the actual text).
  struct Lone {
    Code code;
    bool maps;
  };
  Lone use_for(std::uint32_t gid, std::string_view text) {
    Slot& s = slot(gid);
    if (!s.mapped) return map(s, text);
    // Most clusters are one byte: compared without a call.
    const bool same = s.text.size() == text.size() && (text.size() == 1 ? s.text[0] == text[0] : s.text == text);
    return {{s.code, s.width}, same};
  }

  // The Type 0 font's object number, reserved on first use.
  std::uint32_t object_id(ObjectWriter& writer);
  // Writes the font, its descendant, descriptor, program and maps.
  std::expected<void, std::string> write(ObjectWriter& writer) const;

  PdfFont(const PdfFont&) = delete;
  PdfFont& operator=(const PdfFont&) = delete;
  ~PdfFont();

 private:
  enum class Kind : std::uint8_t { truetype, cff_cid, cff_names };
  PdfFont(const text::FontFace& face, std::string name, Kind kind);

  const text::FontFace& face_;
  std::string name_;
  Kind kind_;
  std::vector<std::uint16_t> cids_;       // CID-keyed CFF: the charset's CID of each glyph
  std::vector<std::int32_t> slot_;        // by glyph: index into gids_, or -1
  std::vector<std::uint32_t> gids_;       // glyphs in first-use order
  struct Slot {
    double width;        // /W width
    std::uint16_t code;  // the two-byte code
    bool mapped;         // whether `text` holds what the code maps to
    std::string text;    // UTF-8
  };
  // The glyph's slot, made on first use; a glyph the face lacks is glyph 0.
  Slot& slot(std::uint32_t gid) {
    if (gid < slot_.size()) {
      if (const std::int32_t i = slot_[gid]; i >= 0) return slots_[static_cast<std::size_t>(i)];
    }
    return add_slot(gid);
  }
  Slot& add_slot(std::uint32_t gid);
  static Lone map(Slot& s, std::string_view text);
  std::vector<Slot> slots_;               // by first use, as gids_
  std::uint32_t id_ = 0;
};

// The glyph-to-CID map of a CID-keyed CFF table, or nothing for a
// name-keyed or unreadable one.
std::optional<std::vector<std::uint16_t>> cff_cids(std::string_view cff, std::uint32_t glyph_count);

}  // namespace vornask::render::pdf
