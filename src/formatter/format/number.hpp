// Numbers as a locale writes them: correctly rounded fixed notation, digit
// groups and the pack's separators.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formatter/lang/lang.hpp"

namespace vornask::formatter {

// Fraction digits written at most, whatever precision is asked for.
inline constexpr std::uint32_t max_precision = 20;

// With a precision, exactly that many fraction digits (at most 20); without,
// at most two, trailing zeros dropped. Rounds the exact binary value to
// nearest, ties to even; never uses an exponent.
std::string format_number(double x, std::optional<std::uint32_t> precision, const LangPack& pack);

}  // namespace vornask::formatter
