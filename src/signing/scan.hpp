// Finding where one value or one dictionary ends, without decoding it.
#pragma once

#include <cstddef>
#include <expected>

#include "signing/bytes.hpp"
#include "signing/error.hpp"
#include "signing/lexer.hpp"

namespace vornask::signing::scan {

// Containers deeper than this are refused, so hostile nesting costs a
// bounded stack.
inline constexpr std::size_t max_depth = 64;

// The span of the value at pos (after whitespace): a literal or hexadecimal
// string, a dictionary, an array, a name, a number or reference, or a bare
// keyword.
Result<Span> scan_value(Bytes in, std::size_t pos, std::size_t depth);

// A bare keyword (true, false, null or any other token): the token at pos.
Span scan_bare_keyword(Bytes in, std::size_t pos);

// Walks the dictionary at pos (after whitespace), calling
// visit(key, value) -> Result<void> for each entry in file order; the key
// span leaves out the "/". A visitor's error ends the walk as it is.
// Returns the position just after the closing ">>".
template <class Visit>
Result<std::size_t> walk_dict(Bytes in, std::size_t pos, std::size_t depth, Visit&& visit) {
  std::size_t p = lexer::skip_whitespace(in, pos);
  if (!lexer::at(in, p, "<<")) return std::unexpected(SigningError::malformed(p, "a dictionary"));
  p += 2;
  for (;;) {
    p = lexer::skip_whitespace(in, p);
    if (lexer::at(in, p, ">>")) return p + 2;
    if (p >= in.size() || in[p] != '/') {
      return std::unexpected(SigningError::malformed(p, "a key name or the end of the dictionary"));
    }
    const Span key = lexer::read_token(in, p + 1);
    auto value = scan_value(in, key.end, depth + 1);
    if (!value) return std::unexpected(value.error());
    if (auto visited = visit(key, *value); !visited) return std::unexpected(visited.error());
    p = value->end;
  }
}

// The span of the whole dictionary at pos, from "<<" to just after ">>".
Result<Span> scan_dict_span(Bytes in, std::size_t pos, std::size_t depth);

}  // namespace vornask::signing::scan
