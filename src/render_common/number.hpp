// Numbers as the renderers' error texts print them.
#pragma once

#include <string>

namespace vornask::render {

// Plain decimal notation (never an exponent) with the fewest digits that
// read back to the same value.
std::string plain_number(double v);

}  // namespace vornask::render
