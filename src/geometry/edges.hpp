// Four-sided spacing: an item box's margin and padding and the per-side form
// of the page margin. Sides are stored as written (unit kept, unset distinct
// from 0); only edges() resolves an unset side, to 0 points.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "geometry/length.hpp"

namespace vornask::geometry {

// One side: a length, or the keyword `auto` (the side takes free space).
struct EdgeValue {
  enum class Kind : std::uint8_t { Length, Auto };

  Kind kind = Kind::Length;
  Length length{};  // meaningful when kind == Length

  static constexpr EdgeValue of(Length l) { return {Kind::Length, l}; }
  static constexpr EdgeValue auto_() { return {Kind::Auto, Length{}}; }
  constexpr bool is_auto() const { return kind == Kind::Auto; }

  friend constexpr bool operator==(const EdgeValue& a, const EdgeValue& b) {
    return a.kind == b.kind && (a.kind == Kind::Auto || a.length == b.length);
  }
};

// How the four sides were written; kept so that two spellings of one
// spacing stay distinguishable (the page margin's default test needs it).
enum class EdgeForm : std::uint8_t { Uniform = 0, PerSide = 1 };

inline constexpr std::size_t top = 0;
inline constexpr std::size_t right = 1;
inline constexpr std::size_t bottom = 2;
inline constexpr std::size_t left = 3;

struct EdgeSpec {
  // Top, right, bottom, left; an absent entry is an unset side.
  std::array<std::optional<EdgeValue>, 4> sides{};
  EdgeForm form = EdgeForm::PerSide;

  // The four sides as lengths; unset and auto sides are 0 points.
  std::array<Length, 4> edges() const;
  // Which sides are auto.
  std::array<bool, 4> auto_sides() const;
  // Whether some side is a length below 0 (in any unit; -0 does not count).
  bool any_negative() const;
  bool any_auto() const;

  friend bool operator==(const EdgeSpec&, const EdgeSpec&) = default;
};

// The Uniform value with four sides of `points`; refuses a non-finite number.
std::expected<EdgeSpec, std::string> all_sides(double points);
}  // namespace vornask::geometry
