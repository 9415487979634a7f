// Notes between ［＃ and ］.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace vornask::validate {

// Longest note text, in characters.
inline constexpr std::size_t max_note = 64;

struct PageBreak {};
struct NoteText {
  std::u32string text;
};
// No ］ within the cap or before the end; `consumed` is what was read.
struct Unterminated {
  std::u32string consumed;
};

using Scanned = std::variant<PageBreak, NoteText, Unterminated>;

// Reads the note that starts at `pos`, just after ［＃; `pos` moves past it.
Scanned scan_note(std::u32string_view text, std::size_t& pos);

}  // namespace vornask::validate
