// Deprecation records of codes that are due to go, and the reading of the
// version texts they name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vornask::diagnostics {

// Major, minor and patch.
using Release = std::array<std::uint64_t, 3>;

// Reads a version text leniently: pieces end at '.', '-' and '+'; the first
// three give major, minor and patch. A missing, empty, non-numeric or
// out-of-range piece reads as 0 ("1.2.3-beta.1" is 1.2.3, "1.2" is 1.2.0).
Release release(std::string_view text);

struct Deprecation {
  std::string_view since;       // release that deprecated the code
  std::string_view removed_in;  // release that is to remove it

  // Whether both texts are plain "N.N.N" release numbers.
  bool is_release() const;
  // Whether `version` is at or past `removed_in`, both read by `release`.
  bool is_due_at(std::string_view version) const;
};

}  // namespace vornask::diagnostics
