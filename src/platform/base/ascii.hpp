// ASCII-only case folding, for the identifiers and keywords that are matched
// without regard to case (locale ids, inf/nan spellings). Never locale-aware.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace vornask::platform::ascii {

constexpr char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string to_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = to_lower(c);
  return out;
}

constexpr bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return to_lower(x) == to_lower(y); });
}

}  // namespace vornask::platform::ascii
