// Small text rules the audits share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "geometry/scan.hpp"

namespace vornask::authoring::reference {

// The text without Unicode white space at either end.
using geometry::trim_white_space;

// The number of Unicode scalar values (a malformed sequence counts as one).
std::size_t char_count(std::string_view text);

// The first `n` Unicode scalar values of `text`, as written.
std::string clip_chars(std::string_view text, std::size_t n);

}  // namespace vornask::authoring::reference
