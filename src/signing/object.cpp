/*
 * Interprets value spans that point into a larger buffer. The parsers cut the span out first, so
 * reading cannot run past the value, and then work with offsets relative to it; array_elements()
 * converts its results back to offsets in the whole buffer. dict_value_span() instead starts from
 * an offset and lets the dictionary walk find the spans.
 */
#include "signing/object.hpp"

#include "signing/lexer.hpp"
#include "signing/scan.hpp"

namespace vornask::signing::object {

namespace {

Bytes inside(Bytes in, Span value) { return in.subspan(value.start, value.size()); }

}  // namespace

Result<std::uint64_t> parse_uint(Bytes in, Span value, Phrase what) {
  const Bytes v = inside(in, value);
  auto number = lexer::read_uint(v, 0, what);
  if (!number) return std::unexpected(number.error());
  const std::size_t rest = lexer::skip_whitespace(v, number->end);
  // Refuses trailing content: for "12 0" the number ends at 2, the next byte of interest is at 3,
  // and the span is 4 long.
  if (rest != v.size()) return std::unexpected(SigningError::malformed(rest, what));
  return number->value;
}

Result<Ref> parse_ref(Bytes in, Span value, Phrase what) {
  const Bytes v = inside(in, value);
  auto number = lexer::read_uint(v, 0, what);
  if (!number) return std::unexpected(number.error());
  if (number->value > max_object_number) return std::unexpected(SigningError::out_of_range(0, what));
  auto generation = lexer::read_uint(v, number->end, what);
  if (!generation) return std::unexpected(generation.error());
  if (generation->value > UINT16_MAX) return std::unexpected(SigningError::out_of_range(number->end, what));
  const std::size_t r = lexer::skip_whitespace(v, generation->end);
  // Compares a whole token, so "Rx" is refused.
  if (text(v, lexer::read_token(v, r)) != "R") return std::unexpected(SigningError::malformed(r, what));
  return Ref{static_cast<std::uint32_t>(number->value), static_cast<std::uint16_t>(generation->value)};
}

Result<std::vector<Span>> array_elements(Bytes in, Span value, Phrase what) {
  const Bytes v = inside(in, value);
  if (v.empty() || v[0] != '[') return std::unexpected(SigningError::malformed(0, what));
  std::vector<Span> elements;
  std::size_t p = 1;
  for (;;) {
    p = lexer::skip_whitespace(v, p);
    if (p >= v.size() || v[p] == ']') return elements;
    auto element = scan::scan_value(v, p, 0);
    if (!element) return std::unexpected(element.error());
    // An element at 1 to 4 of a value that starts at 100 is returned as 101 to 104.
    elements.push_back({value.start + element->start, value.start + element->end});
    p = element->end;
  }
}

Result<std::optional<Span>> dict_value_span(Bytes in, std::size_t offset, std::string_view key) {
  std::optional<Span> found;
  auto walked = scan::walk_dict(in, offset, 0, [&](Span k, Span v) -> Result<void> {
    // The first duplicate wins. The callback reports success even after a match, so the walk goes
    // on and a later syntax error still fails the lookup.
    if (!found && text(in, k) == key) found = v;
    return {};
  });
  if (!walked) return std::unexpected(walked.error());
  return found;
}

}  // namespace vornask::signing::object
