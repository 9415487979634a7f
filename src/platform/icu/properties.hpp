// Unicode character properties read from ICU.
#pragma once

#include <cstdint>

namespace vornask::platform::icu {

// A character's side in line breaking: an opening mark (line-break class
// OP) never ends a line, a closing one (CL, CP, IS, EX) never starts one.
enum class BreakSide : std::uint8_t { neither, opening, closing };

BreakSide break_side(char32_t c);

}  // namespace vornask::platform::icu
