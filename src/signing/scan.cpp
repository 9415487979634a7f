/*
 * Finds where a value ends by recursive descent. scan_value picks a scanner from the first byte
 * after whitespace, and arrays and dictionaries call it again for their contents, one level
 * deeper. Spans are positions in the whole input, so a caller goes on from the end of the last
 * one.
 */
#include "signing/scan.hpp"

namespace vornask::signing::scan {

namespace {

// Counts unescaped parentheses, since balanced ones may stand inside: "(a(b)c)" takes the count
// through 1, 2, 1 and 0 and ends after the seventh byte. The opening one at start is counted
// beforehand.
Result<Span> literal_string(Bytes in, std::size_t start) {
  std::size_t open = 1;
  std::size_t p = start + 1;
  while (p < in.size()) {
    const std::uint8_t c = in[p];
    if (c == '\\') {
      // A backslash as the last byte escapes nothing: the string is open.
      if (p + 1 >= in.size()) break;
      // Skipping the escaped byte too keeps "\)" from closing the string, while in "\\)" the
      // parenthesis still does.
      p += 2;
      continue;
    }
    ++p;
    if (c == '(') {
      ++open;
    } else if (c == ')' && --open == 0) {
      return Span{start, p};
    }
  }
  return std::unexpected(SigningError::malformed(in.size(), "the end of a literal string"));
}

// Stops at the first ">" and does not check the digits before it.
Result<Span> hex_string(Bytes in, std::size_t start) {
  for (std::size_t p = start + 1; p < in.size(); ++p) {
    if (in[p] == '>') return Span{start, p + 1};
  }
  return std::unexpected(SigningError::malformed(in.size(), "the end of a hexadecimal string"));
}

// The nesting limit is tested in scan_value, so the array only passes on depth + 1.
Result<Span> array(Bytes in, std::size_t start, std::size_t depth) {
  std::size_t p = start + 1;
  for (;;) {
    p = lexer::skip_whitespace(in, p);
    if (p >= in.size()) return std::unexpected(SigningError::malformed(p, "the end of an array"));
    if (in[p] == ']') return Span{start, p + 1};
    auto element = scan_value(in, p, depth + 1);
    if (!element) return element;
    p = element->end;
  }
}

// True for an empty span, which is why the caller tests the size first.
bool all_digits(Bytes in, Span s) {
  for (std::size_t i = s.start; i < s.end; ++i) {
    if (!lexer::is_digit(in[i])) return false;
  }
  return true;
}

// A number, or "num gen R" when the next two tokens make a reference. The
// first token is taken as it stands.
Span number_or_reference(Bytes in, std::size_t start) {
  const Span first = lexer::read_token(in, start);
  const Span second = lexer::read_token(in, lexer::skip_whitespace(in, first.end));
  // Without a full match only the first token is used up: in "[1 2 0 R]" the 1 stands alone, and
  // the next call reads "2 0 R" as a reference.
  if (second.size() == 0 || !all_digits(in, second)) return first;
  const Span third = lexer::read_token(in, lexer::skip_whitespace(in, second.end));
  if (text(in, third) != "R") return first;
  return {start, third.end};
}

}  // namespace

Span scan_bare_keyword(Bytes in, std::size_t pos) { return lexer::read_token(in, pos); }

Result<Span> scan_value(Bytes in, std::size_t pos, std::size_t depth) {
  // Counting from 0, a value inside 64 containers is read and one inside a 65th is refused.
  if (depth > max_depth) return std::unexpected(SigningError::limit_exceeded("dictionary/array nesting", max_depth));
  const std::size_t p = lexer::skip_whitespace(in, pos);
  if (p >= in.size()) return std::unexpected(SigningError::malformed(p, "a value, but the file ends here"));
  const std::uint8_t c = in[p];
  switch (c) {
    case '(':
      return literal_string(in, p);
    case '<':
      // Must come before the hexadecimal case, which would end a dictionary at its first ">".
      if (lexer::at(in, p, "<<")) return scan_dict_span(in, p, depth);
      return hex_string(in, p);
    case '[':
      return array(in, p, depth);
    case '/':
      return Span{p, lexer::read_token(in, p + 1).end};
    case '+':
    case '-':
    case '.':
      return number_or_reference(in, p);
    default:
      break;
  }
  if (lexer::is_digit(c)) return number_or_reference(in, p);
  if (!lexer::is_delimiter(c)) return scan_bare_keyword(in, p);
  // A stray closing delimiter is an error here, not an empty span that would keep array's loop on
  // the same byte.
  return std::unexpected(SigningError::malformed(p, "a value"));
}

Result<Span> scan_dict_span(Bytes in, std::size_t pos, std::size_t depth) {
  const std::size_t start = lexer::skip_whitespace(in, pos);
  auto end = walk_dict(in, start, depth, [](Span, Span) -> Result<void> { return {}; });
  if (!end) return std::unexpected(end.error());
  return Span{start, *end};
}

}  // namespace vornask::signing::scan
