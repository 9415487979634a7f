#include "diagnostics/deprecation.hpp"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace vornask::diagnostics {
namespace {

constexpr bool is_separator(char c) { return c == '.' || c == '-' || c == '+'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A piece of ASCII digits as a number; anything else, or overflow, is 0.
std::uint64_t piece_value(std::string_view piece) {
  std::uint64_t value = 0;
  const char* end = piece.data() + piece.size();
  const auto r = std::from_chars(piece.data(), end, value);
  if (piece.empty() || r.ec != std::errc{} || r.ptr != end) return 0;
  return value;
}

// The piece of `text` that starts at `pos`; moves `pos` past the separator
// that ends it.
std::string_view next_piece(std::string_view text, std::size_t& pos) {
  std::size_t end = pos;
  while (end < text.size() && !is_separator(text[end])) ++end;
  const std::string_view piece = text.substr(pos, end - pos);
  pos = end + 1;
  return piece;
}

bool is_plain_release(std::string_view text) {
  std::size_t pos = 0;
  for (int k = 0; k < 3; ++k) {
    std::size_t digits = 0;
    while (pos < text.size() && is_digit(text[pos])) {
      ++pos;
      ++digits;
    }
    if (digits == 0) return false;
    if (k < 2) {
      if (pos >= text.size() || text[pos] != '.') return false;
      ++pos;
    }
  }
  return pos == text.size();
}

}  // namespace

Release release(std::string_view text) {
  Release out{0, 0, 0};
  std::size_t pos = 0;
  for (auto& part : out) {
    if (pos > text.size()) break;  // fewer than three pieces
    part = piece_value(next_piece(text, pos));
  }
  return out;
}

bool Deprecation::is_release() const { return is_plain_release(since) && is_plain_release(removed_in); }

bool Deprecation::is_due_at(std::string_view version) const { return release(version) >= release(removed_in); }

}  // namespace vornask::diagnostics
