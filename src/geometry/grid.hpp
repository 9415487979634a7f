// Grid axes of an item box: a track count or a list of track sizes.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <variant>
#include <vector>

#include "geometry/length.hpp"

namespace vornask::geometry {

struct GridTrack {
  enum class Kind : std::uint8_t { Length, Fr, Auto };

  Kind kind = Kind::Auto;
  Length length{};  // Kind::Length
  double fr = 0;            // Kind::Fr: finite, not below zero (-0 kept)

  static constexpr GridTrack of(Length l) { return {Kind::Length, l, 0}; }
  static constexpr GridTrack weight(double w) { return {Kind::Fr, {}, w}; }
  static constexpr GridTrack auto_() { return {Kind::Auto, {}, 0}; }

  // A number is a length in points; a text is `auto`, an `fr` weight or a
  // length text.
  static std::expected<GridTrack, std::string> try_from(const NumberOrText& repr);

  friend constexpr bool operator==(const GridTrack& a, const GridTrack& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Kind::Length) return a.length == b.length;
    if (a.kind == Kind::Fr) return a.fr == b.fr;
    return true;
  }
};

// A track count (0 allowed, unbounded here: layout clamps) or a track list.
struct TrackSpec {
  using Count = std::uint64_t;
  using Tracks = std::vector<GridTrack>;
  std::variant<Count, Tracks> value;

  friend bool operator==(const TrackSpec&, const TrackSpec&) = default;
};
}  // namespace vornask::geometry
