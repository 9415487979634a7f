// The fonts block of a locale pack, font pack manifests and the face records
// handed to the font store.
#pragma once

#include <string>
#include <vector>

namespace vornask::formatter::lang::fonts {

struct LocaleFonts {
  std::vector<std::string> uses;  // font pack ids, checked while read
  std::string default_;           // face id
  std::vector<std::string> fallback;

  friend bool operator==(const LocaleFonts&, const LocaleFonts&) = default;
};

}  // namespace vornask::formatter::lang::fonts
