// Small text scanners shared by the value grammars of geometry and style:
// Unicode white-space trimming and word splitting, the decimal number grammar
// of lengths and `fr` weights, and the way numbers are printed in messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornask::geometry {

// Whether a code point has the Unicode White_Space property.
bool is_white_space(char32_t c);

// The text without Unicode white space at either end.
std::string_view trim_white_space(std::string_view text);

// The next word of `rest` (a run of non-white-space characters), consuming it
// and the white space before it; empty when no word is left.
std::string_view next_word(std::string_view& rest);

// The decimal grammar: an optional sign, then digits with an optional point
// (at least one digit on one side) and an optional exponent, or one of the
// words inf, infinity and nan in any case. ASCII digits only; nothing else.
// Gives the nearest double (an infinity beyond range, zero below it), or
// nothing when the text does not follow the grammar. The text is not trimmed.
std::optional<double> parse_decimal(std::string_view text);

// A number as messages print it: the shortest digits that read back to the
// same double, never an exponent, a whole value without a fraction part;
// non-finite values as inf, -inf and NaN.
std::string number_text(double value);

}  // namespace vornask::geometry
