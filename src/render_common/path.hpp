// Paths and transforms in 32-bit floats, as both surfaces draw them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "image/path.hpp"

namespace vornask::render {

struct Point {
  float x, y;
  friend bool operator==(const Point&, const Point&) = default;
};

enum class Verb : std::uint8_t { move, line, cubic, close };

// A path of subpaths: a move takes one point, a line one, a cubic three, a
// close none.
struct Path {
  std::vector<Verb> verbs;
  std::vector<Point> points;

  struct Bounds {
    float left, top, right, bottom;
  };
  Bounds bounds() const;
};

// The path of the commands, or none when it cannot be drawn: fewer than two
// points, or a coordinate that is not finite as a 32-bit float. A line or
// curve without a current point starts from the last subpath's start (or the
// origin); a trailing move is dropped.
std::optional<Path> build_path(std::span<const image::PathCmd> cmds);

// A box: a plain rectangle when either radius is not above 0, else with
// elliptical corners.
std::optional<Path> box_path(double x, double y, double w, double h, double rx, double ry);

// x' = a x + c y + e, y' = b x + d y + f, in 32-bit floats.
struct Affine32 {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  static Affine32 of(const image::Affine& m);
  // Every entry finite and the determinant not zero.
  bool invertible() const;
  friend bool operator==(const Affine32&, const Affine32&) = default;
};

// The shear of synthetic italic about a baseline: points on it stay put, a
// point 10 pt above moves 2.1256 pt to the right.
Affine32 italic_shear(double baseline_y);

// Whether a width or height is positive and finite.
inline bool positive_finite(double v) { return v > 0 && v < std::numeric_limits<double>::infinity(); }

}  // namespace vornask::render
