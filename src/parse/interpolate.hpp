// The interpolation notation of template texts: literal runs and {name} or
// {name:format} keys, with "{{" for a literal brace.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vornask::parse {

struct Literal {
  std::string text;  // escapes resolved, never empty
  friend bool operator==(const Literal&, const Literal&) = default;
};

struct Key {
  std::string name;                   // never empty
  std::optional<std::string> format;  // never empty when present
  friend bool operator==(const Key&, const Key&) = default;
};

using Segment = std::variant<Literal, Key>;

// Never fails: malformed notation stays literal. Two literals never touch.
std::vector<Segment> parse_segments(std::string_view text);

// A "{" at `i` that does not start "{{" and is not the last character: the
// key it opens, or where the literal run it starts ends.
struct KeyAttempt {
  bool closed;              // a key: name (and format) are set
  std::size_t end;          // where reading goes on
  std::string_view name;
  std::string_view format;  // set when has_format
  bool has_format;
};
KeyAttempt attempt_key(std::string_view text, std::size_t i);

// Calls f(name, format) for each key of the text, in order, as
// parse_segments would find them (format empty when absent), without
// building the literal runs.
template <class F>
void for_each_key_in(std::string_view text, F&& f) {
  std::size_t i = 0;
  while ((i = text.find('{', i)) != std::string_view::npos) {
    if (i + 1 == text.size()) return;
    if (text[i + 1] == '{') {
      i += 2;
      continue;
    }
    const KeyAttempt attempt = attempt_key(text, i);
    if (attempt.closed) f(attempt.name, attempt.has_format ? std::optional<std::string_view>(attempt.format) : std::nullopt);
    i = attempt.end;
  }
}

// One or more ASCII letters, digits, "_" or ".".
bool is_valid_interpolation_name(std::string_view name);

// Brace contents that look like keys written with non-ASCII letters or
// digits ({顧客名}) and so are not keys; in text order, duplicates kept.
std::vector<std::string> scan_suspect_keys(std::string_view text);

}  // namespace vornask::parse
