/*
 * Narrows double-precision path commands and matrices to 32-bit floats and tests the results
 * there, since a value finite as a double can overflow as a float. build_path is the one place
 * where verbs and points are made to agree, and box_path feeds its commands through it so that
 * boxes meet the same checks.
 */
#include "render_common/path.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vornask::render {

namespace {

bool finite_point(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Point to_point(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

// Cubic control points count too, so the box can be larger than the curve itself. An empty path
// gives an all-zero box.
Path::Bounds Path::bounds() const {
  Bounds b{0, 0, 0, 0};
  if (points.empty()) return b;
  b = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    b.left = std::min(b.left, p.x);
    b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

std::optional<Path> build_path(std::span<const image::PathCmd> cmds) {
  Path path;
  path.verbs.reserve(cmds.size());
  path.points.reserve(cmds.size() * 2);
  // Outlives a close, so a line that follows one gets a new move to the same start through
  // ensure_open.
  Point start{0, 0};
  bool open = false;  // a current point exists
  const auto ensure_open = [&] {
    if (!open) {
      path.verbs.push_back(Verb::move);
      path.points.push_back(start);
      open = true;
    }
  };
  for (const image::PathCmd& cmd : cmds) {
    bool ok = true;
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, image::MoveTo>) {
            const Point p = to_point(c.x, c.y);
            ok = finite_point(p);
            if (!path.verbs.empty() && path.verbs.back() == Verb::move) {
              // Overwriting keeps one point per move and leaves at most one trailing move to drop
              // at the end.
              path.points.back() = p;  // consecutive moves: the last counts
            } else {
              path.verbs.push_back(Verb::move);
              path.points.push_back(p);
            }
            start = p;
            open = true;
          } else if constexpr (std::is_same_v<T, image::LineTo>) {
            ensure_open();
            const Point p = to_point(c.x, c.y);
            ok = finite_point(p);
            path.verbs.push_back(Verb::line);
            path.points.push_back(p);
          } else if constexpr (std::is_same_v<T, image::CurveTo>) {
            ensure_open();
            const Point p1 = to_point(c.x1, c.y1), p2 = to_point(c.x2, c.y2), p = to_point(c.x, c.y);
            ok = finite_point(p1) && finite_point(p2) && finite_point(p);
            path.verbs.push_back(Verb::cubic);
            path.points.insert(path.points.end(), {p1, p2, p});
          } else {
            // open implies at least one verb, so back() is valid here; a close with nothing open
            // adds nothing.
            if (open && path.verbs.back() != Verb::close) path.verbs.push_back(Verb::close);
            open = false;
          }
        },
        cmd);
    if (!ok) return std::nullopt;
  }
  if (!path.verbs.empty() && path.verbs.back() == Verb::move) {
    path.verbs.pop_back();
    path.points.pop_back();
  }
  if (path.points.size() < 2) return std::nullopt;
  return path;
}

std::optional<Path> box_path(double x, double y, double w, double h, double rx, double ry) {
  // Written as a negation so that a NaN radius also gives the plain rectangle.
  if (!(rx > 0) || !(ry > 0)) {
    const image::PathCmd cmds[] = {image::MoveTo{x, y}, image::LineTo{x + w, y}, image::LineTo{x + w, y + h},
                                   image::LineTo{x, y + h}, image::Close{}};
    return build_path(cmds);
  }
  return build_path(image::rounded_rect_cmds(x, y, w, h, rx, ry));
}

Affine32 Affine32::of(const image::Affine& m) {
  return {static_cast<float>(m.a), static_cast<float>(m.b), static_cast<float>(m.c),
          static_cast<float>(m.d), static_cast<float>(m.e), static_cast<float>(m.f)};
}

bool Affine32::invertible() const {
  for (float v : {a, b, c, d, e, f}) {
    if (!std::isfinite(v)) return false;
  }
  // Taken in double: with a and d at 1e-30 the product 1e-60 would underflow to 0 as a float.
  const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
  return det != 0 && std::isfinite(det);
}

Affine32 italic_shear(double baseline_y) {
  constexpr double k = 0.21256;
  // x' = x + k (baseline_y - y): with baseline 100 and y 90, x grows by 0.21256 * 10.
  return {1, 0, static_cast<float>(-k), 1, static_cast<float>(k * baseline_y), 0};
}

}  // namespace vornask::render
