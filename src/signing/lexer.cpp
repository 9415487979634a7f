/*
 * Scans bytes by position and keeps no state: each reader takes the input and an offset and hands
 * back where it stopped, so callers chain calls by passing that end on. read_uint() and
 * expect_keyword() skip leading whitespace and comments themselves, whereas at() and read_token()
 * start exactly at the given position.
 */
#include "signing/lexer.hpp"

namespace vornask::signing::lexer {

bool is_whitespace(std::uint8_t c) {
  return c == 0x00 || c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20;
}

bool is_delimiter(std::uint8_t c) {
  switch (c) {
    case '%':
    case '(':
    case ')':
    case '/':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
      return true;
    default:
      return is_whitespace(c);
  }
}

bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

std::size_t skip_whitespace(Bytes in, std::size_t pos) {
  while (pos < in.size()) {
    if (is_whitespace(in[pos])) {
      ++pos;
    } else if (in[pos] == '%') {
      while (pos < in.size() && in[pos] != '\n' && in[pos] != '\r') ++pos;
    } else {
      break;
    }
  }
  return pos;
}

bool at(Bytes in, std::size_t pos, std::string_view literal) {
  // The first test keeps the subtraction from wrapping when pos lies past the end.
  return pos <= in.size() && in.size() - pos >= literal.size() && as_text(in.subspan(pos, literal.size())) == literal;
}

Span read_token(Bytes in, std::size_t pos) {
  std::size_t end = pos;
  while (end < in.size() && !is_delimiter(in[end])) ++end;
  return {pos, end};
}

Result<Uint> read_uint(Bytes in, std::size_t pos, Phrase what) {
  const std::size_t start = skip_whitespace(in, pos);
  std::size_t end = start;
  std::uint64_t value = 0;
  while (end < in.size() && is_digit(in[end])) {
    const auto digit = static_cast<std::uint64_t>(in[end] - '0');
    // Tests before multiplying, so value never wraps. After 1844674407370955161 a 5 gives exactly
    // UINT64_MAX and passes, while a 6 is refused. The digit cap also stops long runs of leading
    // zeros, which would never overflow.
    if (end - start == 20 || value > (UINT64_MAX - digit) / 10) return std::unexpected(SigningError::out_of_range(start, what));
    value = value * 10 + digit;
    ++end;
  }
  if (end == start) return std::unexpected(SigningError::malformed(start, what));
  return Uint{value, end};
}

Result<std::size_t> expect_keyword(Bytes in, std::size_t pos, std::string_view keyword, Phrase what) {
  const std::size_t start = skip_whitespace(in, pos);
  if (!at(in, start, keyword)) return std::unexpected(SigningError::malformed(start, what));
  return start + keyword.size();
}

}  // namespace vornask::signing::lexer
