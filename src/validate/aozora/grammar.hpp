// The note forms the reader acts on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "validate/aozora/ruby.hpp"

namespace vornask::validate {

// An indent or raise of 0 cells.
struct ZeroPlacement {};
// 「target」は大書き (multiplier 2) or 「target」はN倍の大書き.
struct Large {
  std::u32string target;
  std::uint32_t multiplier = 2;
};
struct Unknown {};

using Form = std::variant<Placement, ZeroPlacement, Large, Unknown>;

Form classify(std::u32string_view note);

// One or two digits (ASCII or full-width, mixed freely) at the start, as a
// number, and the rest; nothing when there is no digit or a third follows.
std::optional<std::pair<std::uint32_t, std::u32string_view>> take_digits(std::u32string_view text);

}  // namespace vornask::validate
