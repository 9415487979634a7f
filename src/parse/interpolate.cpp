/*
 * Splits template text into literal runs and keys in one pass from left to right, and in a
 * separate pass finds braces that look like keys but are not. attempt_key decides what a single
 * "{" opens; parse_segments acts on the answer, gathering literal text that flush emits before a
 * key and at the end. scan_suspect_keys instead reads up to the closing brace, by decoded
 * character, and reports contents that fail the key rules over non-ASCII letters or digits.
 */
#include "parse/interpolate.hpp"

#include <unicode/uchar.h>

#include <algorithm>

#include "platform/utf8/utf8.hpp"

namespace vornask::parse {

namespace {

bool ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool name_char(char c) { return ascii_alnum(c) || c == '_' || c == '.'; }
bool format_char(char c) { return ascii_alnum(c) || c == '_' || c == '-'; }

bool is_valid_format_name(std::string_view format) {
  return !format.empty() && std::all_of(format.begin(), format.end(), format_char);
}

// Empty runs are dropped, so `{a}{b}` gives two keys with nothing between them. The clear is
// needed because a moved-from string has no specified content and the caller goes on appending to
// it.
void flush(std::vector<Segment>& out, std::string& literal) {
  if (literal.empty()) return;
  out.push_back(Literal{std::move(literal)});
  literal.clear();
}

// Letter or digit in the Unicode sense.
bool unicode_alnum(char32_t cp) {
  // The alphabetic property covers letters; the category mask then adds all number categories, so
  // a sign such as "½" counts as well.
  if (u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_ALPHABETIC)) return true;
  const auto mask = U_GET_GC_MASK(static_cast<UChar32>(cp));
  return (mask & U_GC_N_MASK) != 0;
}

// Would parse_segments take "{content}" as a key?
bool is_key_content(std::string_view content) {
  // Splits at the first colon: `a:b:c` leaves `b:c` as the format, which is refused for its colon,
  // just as attempt_key stops at a second one.
  const auto colon = content.find(':');
  if (colon == std::string_view::npos) return is_valid_interpolation_name(content);
  return is_valid_interpolation_name(content.substr(0, colon)) && is_valid_format_name(content.substr(colon + 1));
}

// One character outside the allowed set clears the whole content: a space does, and so does an
// invalid byte sequence. Pure ASCII content is never suspect.
bool is_suspect(std::string_view content) {
  bool non_ascii = false;
  for (std::size_t i = 0; i < content.size();) {
    const auto d = platform::utf8::decode_at(content, i);
    i += d.len;
    if (d.cp < 0x80) {
      const char c = static_cast<char>(d.cp);
      if (!ascii_alnum(c) && c != '-' && c != '.' && c != ':' && c != '_') return false;
    } else if (d.valid && unicode_alnum(d.cp)) {
      non_ascii = true;
    } else {
      return false;
    }
  }
  return non_ascii;
}

constexpr std::size_t suspect_content_max = 64;

}  // namespace

KeyAttempt attempt_key(std::string_view text, std::size_t i) {
  // Read until it closes or meets an offending character.
  std::size_t j = i + 1;
  std::size_t colon = std::string_view::npos;
  for (; j < text.size(); ++j) {
    const char k = text[j];
    const bool in_format = colon != std::string_view::npos;
    if (k == ':' && !in_format) {
      colon = j;
      continue;
    }
    if (k == '}') {
      const std::size_t name_end = in_format ? colon : j;
      // Refuses `{}` and `{:f}` for the empty name and `{a:}` for the empty format. For `{a:b}` at
      // i = 0, colon is 2 and j is 4, so the name is one character from 1, the format one from 3,
      // and reading goes on at 5. Both are views into `text`.
      if (name_end > i + 1 && (!in_format || j > colon + 1)) {
        KeyAttempt key{true, j + 1, {}, {}, in_format};
        key.name = text.substr(i + 1, name_end - i - 1);
        if (in_format) key.format = text.substr(colon + 1, j - colon - 1);
        return key;
      }
      break;
    }
    // The offending character is consumed too, even when it is a brace: in `{a{b}` the second "{"
    // ends the attempt, reading goes on at "b", and no key is found. When the text runs out
    // instead, j is already its size, hence the min below.
    if (in_format ? !format_char(k) : !name_char(k)) break;
  }
  // "{" and everything read, the offending character included, stay literal.
  return KeyAttempt{false, std::min(j + 1, text.size()), {}, {}, false};
}

std::vector<Segment> parse_segments(std::string_view text) {
  std::vector<Segment> out;
  std::string literal;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t brace = text.find('{', i);
    if (brace == std::string_view::npos) {
      literal.append(text.substr(i));
      break;
    }
    literal.append(text.substr(i, brace - i));
    i = brace;
    if (i + 1 == text.size()) {
      literal += '{';
      ++i;
      continue;
    }
    // The escape is taken before any key attempt, so `{{a}` becomes the literal `{a}`, while
    // `{{{a}` is a literal brace and then the key `a`.
    if (text[i + 1] == '{') {
      literal += '{';
      i += 2;
      continue;
    }
    const KeyAttempt attempt = attempt_key(text, i);
    if (attempt.closed) {
      // The pending run must go out before the key to keep text order. Failed attempts and escapes
      // only append to it, which is why two literals never touch.
      flush(out, literal);
      Key key;
      key.name = std::string(attempt.name);
      if (attempt.has_format) key.format = std::string(attempt.format);
      out.push_back(std::move(key));
    } else {
      literal.append(text.substr(i, attempt.end - i));
    }
    i = attempt.end;
  }
  flush(out, literal);
  return out;
}

bool is_valid_interpolation_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), name_char);
}

std::vector<std::string> scan_suspect_keys(std::string_view text) {
  std::vector<std::string> found;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '{') {
      ++i;
      continue;
    }
    if (i + 1 == text.size()) break;
    if (text[i + 1] == '{' || text[i + 1] == '}') {
      i += 2;
      continue;
    }
    // Read the content up to "}", at most 64 characters.
    std::size_t j = i + 1;
    std::size_t chars = 0;
    bool closed = false;
    while (j < text.size()) {
      if (text[j] == '}') {
        closed = true;
        break;
      }
      // Tested after the closing brace, so a content of exactly 64 characters is still accepted.
      if (chars == suspect_content_max) break;
      j += platform::utf8::decode_at(text, j).len;
      ++chars;
    }
    if (!closed) {
      if (j >= text.size()) break;
      // Too long: skip past the next "}" without a report.
      const auto next = text.find('}', j);
      if (next == std::string_view::npos) break;
      i = next + 1;
      continue;
    }
    const std::string_view content = text.substr(i + 1, j - i - 1);
    if (!is_key_content(content) && is_suspect(content)) found.emplace_back(content);
    i = j + 1;
  }
  return found;
}

}  // namespace vornask::parse
