#pragma once
// Vector path commands and the small value types shared by SVG assets, the
// layout tree and glyph outlines. Coordinates are points, y pointing down.

#include <variant>
#include <vector>

namespace vornask::image {

struct MoveTo {
  double x, y;
  friend bool operator==(const MoveTo&, const MoveTo&) = default;
};
struct LineTo {
  double x, y;
  friend bool operator==(const LineTo&, const LineTo&) = default;
};
struct CurveTo {
  double x1, y1, x2, y2, x, y;
  friend bool operator==(const CurveTo&, const CurveTo&) = default;
};
struct Close {
  friend bool operator==(const Close&, const Close&) = default;
};
using PathCmd = std::variant<MoveTo, LineTo, CurveTo, Close>;

// Colour components in 0..1.
struct Rgb {
  float r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  struct Point {
    double x, y;
  };
  constexpr Point apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }

  // Matrix product: `outer * inner` applies `inner` first, then `outer`.
  friend constexpr Affine operator*(const Affine& o, const Affine& i) {
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,
            o.a * i.c + o.c * i.d, o.b * i.c + o.d * i.d,
            o.a * i.e + o.c * i.f + o.e, o.b * i.e + o.d * i.f + o.f};
  }

  friend bool operator==(const Affine&, const Affine&) = default;
};

// The distance of a cubic's control points from the ends of a quarter
// ellipse it draws, per unit of radius.
inline constexpr double quarter_arc_kappa = 0.5522847498307936;

// A rectangle with elliptical corners of radii rx and ry, each cut to half
// the side it rounds; a plain rectangle when either radius is not above 0.
std::vector<PathCmd> rounded_rect_cmds(double x, double y, double w, double h, double rx, double ry);

// An ellipse as four quarter-arc cubics, from its rightmost point through
// the bottom (y down).
std::vector<PathCmd> ellipse_cmds(double cx, double cy, double rx, double ry);

}  // namespace vornask::image
