// The interpolation notation of template texts: literal runs and {name} or
// {name:format} keys, with "{{" for a literal brace.
#pragma once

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

// One or more ASCII letters, digits, "_" or ".".
bool is_valid_interpolation_name(std::string_view name);

// Brace contents that look like keys written with non-ASCII letters or
// digits ({顧客名}) and so are not keys; in text order, duplicates kept.
std::vector<std::string> scan_suspect_keys(std::string_view text);

}  // namespace vornask::parse
