/*
 * Builds closed outlines from straight lines and cubics that each stand for a quarter of an
 * ellipse, with control points placed by quarter_arc_kappa.
 */
#include "image/path.hpp"

#include <algorithm>
#include <cmath>

namespace vornask::image {

std::vector<PathCmd> rounded_rect_cmds(double x, double y, double w, double h, double rx, double ry) {
  // NaN radii fail both tests and give the plain rectangle.
  if (!(rx > 0) || !(ry > 0)) {
    return {MoveTo{x, y}, LineTo{x + w, y}, LineTo{x + w, y + h}, LineTo{x, y + h}, Close{}};
  }
  // Half a side is the most two corners can share: with w = 10, rx = 8 is cut to 5 and the top
  // line from x + 5 to r - 5 shrinks to a point.
  rx = std::min(rx, std::abs(w) / 2);
  ry = std::min(ry, std::abs(h) / 2);
  // With rx = 10, kx is about 5.52, so a control point lies about 4.48 short of the corner.
  const double kx = rx * quarter_arc_kappa, ky = ry * quarter_arc_kappa;
  const double r = x + w, b = y + h;
  return {
      MoveTo{x + rx, y},
      LineTo{r - rx, y},
      CurveTo{r - rx + kx, y, r, y + ry - ky, r, y + ry},
      LineTo{r, b - ry},
      CurveTo{r, b - ry + ky, r - rx + kx, b, r - rx, b},
      LineTo{x + rx, b},
      CurveTo{x + rx - kx, b, x, b - ry + ky, x, b - ry},
      LineTo{x, y + ry},
      CurveTo{x, y + ry - ky, x + rx - kx, y, x + rx, y},
      Close{},
  };
}

std::vector<PathCmd> ellipse_cmds(double cx, double cy, double rx, double ry) {
  const double kx = rx * quarter_arc_kappa, ky = ry * quarter_arc_kappa;
  return {MoveTo{cx + rx, cy},
          CurveTo{cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry},
          CurveTo{cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy},
          CurveTo{cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry},
          CurveTo{cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy},
          Close{}};
}

}  // namespace vornask::image
