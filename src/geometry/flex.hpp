// Layout-mode keys of an item box: box type, flex direction and alignment
// keywords, and the flex basis. The readers check form only.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "geometry/length.hpp"

namespace vornask::geometry {

enum class BoxType : std::uint8_t { flex, grid };
enum class FlexDirection : std::uint8_t { column, row };
enum class AlignItems : std::uint8_t { stretch, start, center, end, baseline };
enum class JustifyContent : std::uint8_t { start, center, end, space_between, space_around, space_evenly };

// Keywords in declared order (index = enumerator).
inline constexpr std::array<std::string_view, 2> box_type_keywords{"flex", "grid"};
inline constexpr std::array<std::string_view, 2> flex_direction_keywords{"column", "row"};
inline constexpr std::array<std::string_view, 5> align_items_keywords{"stretch", "start", "center", "end",
                                                                      "baseline"};
inline constexpr std::array<std::string_view, 6> justify_content_keywords{
    "start", "center", "end", "space_between", "space_around", "space_evenly"};

// `content`, or the number 0.
enum class FlexBasis : std::uint8_t { Content, Zero };

// The checks after the written form is known.
std::expected<FlexBasis, std::string> flex_basis_try_from(const NumberOrText& repr);
}  // namespace vornask::geometry
