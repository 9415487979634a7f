/*
 * Reads a note's text up to its closing bracket, singling out the page break.
 */
#include "validate/aozora/note.hpp"

#include "validate/aozora/chars.hpp"

namespace vornask::validate {

Scanned scan_note(std::u32string_view text, std::size_t& pos) {
  std::u32string collected;
  while (pos < text.size()) {
    const char32_t c = text[pos++];
    if (c == bracket_close) {
      if (collected == U"改ページ") return PageBreak{};
      return NoteText{std::move(collected)};
    }
    collected.push_back(c);
    // A 65th character ends the scan and stays consumed; 64 followed by ］ still pass.
    if (collected.size() > max_note) break;
  }
  return Unterminated{std::move(collected)};
}

}  // namespace vornask::validate
