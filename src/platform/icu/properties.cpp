/*
 * Sorts a character into opening, closing or neither by its ICU line-break class; classes not
 * listed, such as quotation marks, count as neither.
 */
#include "platform/icu/properties.hpp"

#include <unicode/uchar.h>

namespace vornask::platform::icu {

BreakSide break_side(char32_t c) {
  switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK)) {
    case U_LB_OPEN_PUNCTUATION: return BreakSide::opening;
    case U_LB_CLOSE_PUNCTUATION:
    case U_LB_CLOSE_PARENTHESIS:
    case U_LB_INFIX_NUMERIC:
    case U_LB_EXCLAMATION: return BreakSide::closing;
    default: return BreakSide::neither;
  }
}

}  // namespace vornask::platform::icu
