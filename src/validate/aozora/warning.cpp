/*
 * Maps each fixed warning kind to its sentence through a table indexed by the enum's numeric
 * value.
 */
#include "validate/aozora/warning.hpp"

#include <array>
#include <cstddef>

namespace vornask::validate {

namespace {

// Entries follow the declaration order of RubyWarningKind: DanglingBar has value 4 and takes the
// fifth string. A kind added or moved there needs the same change here.
constexpr std::array<std::string_view, 12> details{
    "`《` is never closed; rendered literally",
    "`《》` has an empty reading; rendered literally",
    "a `《reading》` has no base text; rendered literally",
    "a ruby reading is over the length cap; rendered literally",
    "`|` has no `《reading》` after it; rendered literally",
    "`［＃` has no `］` within the note length cap; rendered literally",
    "an aozora note the engine does not act on; rendered literally",
    "a `大書き` note's `「…」` text does not sit just before it; rendered literally",
    "a `大書き` note asks for a multiplier below 2; rendered literally",
    "a placement note is not at the start of a line; rendered literally",
    "a second placement note on one line; rendered literally",
    "a placement note asks to move 0 cells; rendered literally",
};

}  // namespace

// The index is unchecked, so `kind` must be a declared enumerator. The view refers to a string
// literal and does not expire.
std::string_view detail(RubyWarningKind kind) { return details[static_cast<std::size_t>(kind)]; }

}  // namespace vornask::validate
