/*
 * Copies UTF-8 text character by character, leaving out dropped characters and stopping at a
 * limit. Both sanitize functions share clip_into; the marked one uses the returned position to see
 * whether anything worth showing was cut. The mark comes on top of the limit, so a result can hold
 * n + 1 characters.
 */
#include "diagnostics/echo.hpp"

#include <ostream>

#include "platform/utf8/utf8.hpp"

namespace vornask::diagnostics {
namespace {

namespace utf8 = platform::utf8;

// Appends the first `n` kept characters of `text` to `out` and returns the
// byte position where the walk stopped.
std::size_t clip_into(std::string& out, std::string_view text, std::size_t n) {
  // Dropped characters do not use up the limit: with n = 2, "a\nbc" gives "ab" and stops at byte
  // 3.
  std::size_t i = 0;
  std::size_t kept = 0;
  while (kept < n && i < text.size()) {
    const auto d = utf8::decode_at(text, i);
    if (!is_dropped(d.cp)) {
      // Malformed bytes decode to U+FFFD, which is kept.
      utf8::append(out, d.cp);
      ++kept;
    }
    i += d.len;
  }
  return i;
}

// Remaining bytes alone do not earn a mark: "ab\n" clipped to 2 has only a dropped newline left.
bool has_kept_from(std::string_view text, std::size_t i) {
  while (i < text.size()) {
    const auto d = utf8::decode_at(text, i);
    if (!is_dropped(d.cp)) return true;
    i += d.len;
  }
  return false;
}

}  // namespace

bool is_dropped(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
         c == 0x200E || c == 0x200F || c == 0x061C;
}

std::string sanitize(std::string_view text, std::size_t n) {
  std::string out;
  clip_into(out, text, n);
  return out;
}

std::string sanitize_marked(std::string_view text, std::size_t n) {
  std::string out;
  const std::size_t stop = clip_into(out, text, n);
  if (has_kept_from(text, stop)) out += "\u2026";
  return out;
}

// The Cleaned tag picks the constructor that stores the text as is; the public ones would clip it
// again at 200.
Echo Echo::clipped_to(std::string_view text, std::size_t n) { return Echo(Cleaned{}, sanitize_marked(text, n)); }

Echo::Echo(std::string_view text) : text_(sanitize_marked(text, default_length)) {}

std::ostream& operator<<(std::ostream& os, const Echo& e) { return os << e.text(); }

}  // namespace vornask::diagnostics
