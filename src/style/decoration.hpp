// Reading a text decoration: one value can name both lines, so it has a
// small word grammar instead of a keyword list.
#pragma once

#include "style/enums.hpp"

namespace vornask::style {
}  // namespace vornask::style
