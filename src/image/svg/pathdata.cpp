/*
 * Reads SVG path data into a list of absolute move, line, cubic and close commands, and measures,
 * maps and checks such lists. parse_path_data walks the text with a Scanner and passes each
 * finished segment to a PathBuilder, which holds the current point and the subpath start that
 * relative and shorthand commands depend on. Quadratics are raised to cubics there, and arcs go
 * through append_arc. On bad input the segments completed so far are returned with `complete`
 * false. bounds, transformed and all_finite work on any command list and share no state with the
 * parser.
 */
#include "image/svg/pathdata.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "image/svg/attr.hpp"
#include "platform/base/overloaded.hpp"

namespace vornask::image::svg {
namespace {

// Number of coordinates each command letter takes per repetition.
int arity(char c) {
  // Setting bit 0x20 folds ASCII capitals onto small letters. The result -1 (no command) must stay
  // distinct from 0 (`z`), because the parser takes any value of 0 or more as a new command.
  switch (c | 0x20) {
    case 'm': case 'l': case 't': return 2;
    case 'h': case 'v': return 1;
    case 'c': return 6;
    case 's': case 'q': return 4;
    case 'a': return 7;
    case 'z': return 0;
    default: return -1;
  }
}

// Collects commands while keeping (cx_, cy_) at the end of the last one and (sx_, sy_) at the
// start of the subpath. Callers pass absolute coordinates.
class PathBuilder {
 public:
  std::vector<PathCmd> cmds;

  void move(double x, double y) {
    cmds.push_back(MoveTo{x, y});
    cx_ = sx_ = x;
    cy_ = sy_ = y;
    open_ = true;
  }
  void line(double x, double y) {
    ensure_open();
    cmds.push_back(LineTo{x, y});
    set_current(x, y);
  }
  void cubic(double x1, double y1, double x2, double y2, double x, double y) {
    ensure_open();
    cmds.push_back(CurveTo{x1, y1, x2, y2, x, y});
    set_current(x, y);
  }
  void quad(double qx, double qy, double x, double y) {
    // Each cubic control point lies two thirds of the way from an end point to the quadratic's
    // control point. From (0,0) with control (3,3) to (6,0), they are (2,2) and (4,2).
    cubic(cx_ + 2.0 / 3.0 * (qx - cx_), cy_ + 2.0 / 3.0 * (qy - cy_), x + 2.0 / 3.0 * (qx - x),
          y + 2.0 / 3.0 * (qy - y), x, y);
  }
  void arc(double rx, double ry, double angle, bool large, bool sweep, double x, double y) {
    ensure_open();
    append_arc(cmds, cx_, cy_, rx, ry, angle, large, sweep, x, y);
    set_current(x, y);
  }
  void close() {
    // A repeated close adds nothing. After a real one the current point is back at the subpath
    // start, so `M0 0 L5 0 Z L5 5` gets a second MoveTo(0,0) before its last line.
    if (!open_) return;
    cmds.push_back(Close{});
    cx_ = sx_;
    cy_ = sy_;
    open_ = false;
  }
  double x() const { return cx_; }
  double y() const { return cy_; }

 private:
  // A drawing command right after a close starts a new subpath at the
  // closed one's start, which a renderer must be told.
  void ensure_open() {
    if (!open_) move(cx_, cy_);
  }
  void set_current(double x, double y) {
    cx_ = x;
    cy_ = y;
  }

  double cx_ = 0, cy_ = 0, sx_ = 0, sy_ = 0;
  bool open_ = false;
};

void grow(Bounds& b, double x, double y) {
  b.x0 = std::min(b.x0, x);
  b.y0 = std::min(b.y0, y);
  b.x1 = std::max(b.x1, x);
  b.y1 = std::max(b.y1, y);
}

// Parameters in (0, 1) where one coordinate of a cubic has an extremum.
void cubic_extrema(double p0, double p1, double p2, double p3, double out[2], int& n) {
  // Coefficients of the derivative divided by 3, as a*t^2 + b*t + c; the common factor does not
  // move the roots.
  const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
  n = 0;
  const auto keep = [&](double t) {
    // The ends t = 0 and t = 1 are left out because they are end points of commands. A quadratic
    // has at most two roots, so `out` cannot overrun.
    if (t > 0 && t < 1) out[n++] = t;
  };
  // With a near zero the quadratic formula would divide by almost nothing, so the linear root is
  // used. For 0, 1, 1, 0: a = 0, b = -2, c = 1, giving t = 0.5.
  if (std::abs(a) < 1e-12) {
    if (std::abs(b) > 1e-12) keep(-c / b);
    return;
  }
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return;
  const double r = std::sqrt(disc);
  keep((-b + r) / (2 * a));
  keep((-b - r) / (2 * a));
}

double cubic_at(double p0, double p1, double p2, double p3, double t) {
  const double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

}  // namespace

PathData parse_path_data(std::string_view d) {
  PathBuilder b;
  Scanner sc(d);
  char cmd = 0;
  // The second control point of the previous cubic or the control point of
  // the previous quadratic, for S and T.
  double last_cx = 0, last_cy = 0;
  char last_kind = 0;  // 'c' or 'q' when the previous segment was one
  sc.skip_blanks();
  // Blank data passes this test, skips the loop and yields an empty, complete result.
  if (!sc.at_end() && (sc.peek() | 0x20) != 'm') return {{}, false};  // data starts with a move
  while (!sc.at_end()) {
    const char next = sc.peek();
    // Anything but a command letter is taken as numbers for the previous command again. That is an
    // error after `z`, which takes none and would otherwise loop without consuming input.
    if (arity(next) >= 0) {
      cmd = next;
      sc.advance(1);
      sc.skip_blanks();
    } else if (cmd == 0 || arity(cmd) == 0) {
      return {std::move(b.cmds), false};
    }
    const bool rel = cmd >= 'a' && cmd <= 'z';
    const char lower = static_cast<char>(cmd | 0x20);
    if (lower == 'z') {
      b.close();
      last_kind = 0;
      sc.skip_blanks();
      continue;
    }
    double v[7];
    // The SVG grammar lets arc flags run into the next number, as in `0110` for 0, 1 and 10, so
    // values 3 and 4 are read as flags.
    for (int i = 0; i < arity(cmd); ++i) {
      std::optional<double> n;
      if (lower == 'a' && (i == 3 || i == 4)) {
        const auto f = sc.flag();
        if (f) n = *f ? 1.0 : 0.0;
      } else {
        n = sc.number();
      }
      // Nothing reaches the builder until all values are read, so a half-read segment is dropped
      // whole: `M0 0 L5` keeps only the move.
      if (!n) return {std::move(b.cmds), false};
      v[i] = *n;
      sc.skip_separator();
    }
    // Taken once, before the builder moves, so all points of a relative segment count from its
    // start. The builder begins at (0,0), which makes a leading `m` absolute in effect.
    const double ox = rel ? b.x() : 0, oy = rel ? b.y() : 0;
    char kind = 0;
    switch (lower) {
      case 'm':
        b.move(ox + v[0], oy + v[1]);
        // Relative stays relative: `m1 1 2 2` moves to (1,1), then draws a line to (3,3).
        cmd = rel ? 'l' : 'L';  // further pairs are lines
        break;
      case 'l': b.line(ox + v[0], oy + v[1]); break;
      case 'h': b.line(ox + v[0], b.y()); break;
      case 'v': b.line(b.x(), oy + v[0]); break;
      case 'c':
        b.cubic(ox + v[0], oy + v[1], ox + v[2], oy + v[3], ox + v[4], oy + v[5]);
        last_cx = ox + v[2], last_cy = oy + v[3], kind = 'c';
        break;
      case 's': {
        // Mirrors the last control point through the current point: current 10 and control 8 give
        // 12. After anything but a cubic, the current point itself is the control.
        const double x1 = last_kind == 'c' ? 2 * b.x() - last_cx : b.x();
        const double y1 = last_kind == 'c' ? 2 * b.y() - last_cy : b.y();
        b.cubic(x1, y1, ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
        last_cx = ox + v[0], last_cy = oy + v[1], kind = 'c';
        break;
      }
      case 'q':
        b.quad(ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
        last_cx = ox + v[0], last_cy = oy + v[1], kind = 'q';
        break;
      case 't': {
        const double qx = last_kind == 'q' ? 2 * b.x() - last_cx : b.x();
        const double qy = last_kind == 'q' ? 2 * b.y() - last_cy : b.y();
        b.quad(qx, qy, ox + v[0], oy + v[1]);
        // The mirrored point is stored in turn so that runs of T alternate: `M0 0 Q5 5 10 0 T20 0
        // T30 0` uses controls (5,5), (15,-5) and (25,5).
        last_cx = qx, last_cy = qy, kind = 'q';
        break;
      }
      // Radii and angle are the same in both forms; only the end point takes the relative offset.
      case 'a': b.arc(v[0], v[1], v[2], v[3] != 0, v[4] != 0, ox + v[5], oy + v[6]); break;
      default: break;
    }
    // Updated after the switch, since S and T need the kind of the segment before. Any other
    // command resets it to 0.
    last_kind = kind;
  }
  return {std::move(b.cmds), true};
}

// The start point is not written, so `out` should already end at (x0, y0). The arc is converted to
// a centre, start angle and sweep, then cut into cubics.
void append_arc(std::vector<PathCmd>& out, double x0, double y0, double rx, double ry, double angle, bool large,
                bool sweep, double x, double y) {
  if (x0 == x && y0 == y) return;
  rx = std::abs(rx);
  ry = std::abs(ry);
  // Must come before the divisions by the radii below.
  if (rx == 0 || ry == 0) {
    out.push_back(LineTo{x, y});
    return;
  }
  // Endpoint to centre parameterisation.
  const double phi = angle * std::numbers::pi / 180.0;
  const double cphi = std::cos(phi), sphi = std::sin(phi);
  const double dx = (x0 - x) / 2, dy = (y0 - y) / 2;
  // Half the chord, turned into the ellipse's own axes.
  const double x1p = cphi * dx + sphi * dy, y1p = -sphi * dx + cphi * dy;
  // Above 1, the ellipse cannot span the chord. Radii of 5 with ends 20 apart give 100 / 25 = 4,
  // so both radii double to 10 and keep their ratio.
  const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
  if (lambda > 1) {  // radii too small: scale them up just enough
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  // Rounding can push the numerator just below zero when the ellipse barely reaches, and the root
  // would then be NaN.
  double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  // Two centres fit the same ends and radii; the sign picks the one matching both flags.
  if (large == sweep) coef = -coef;
  const double cxp = coef * rx * y1p / ry, cyp = -coef * ry * x1p / rx;
  const double cx = cphi * cxp - sphi * cyp + (x0 + x) / 2, cy = sphi * cxp + cphi * cyp + (y0 + y) / 2;
  const auto ang = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  const double t1 = ang(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
  double dt = ang((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
  // atan2 gives the short way round, so a turn against the sweep flag is replaced by its
  // complement: +90 degrees without sweep becomes -270.
  if (!sweep && dt > 0) dt -= 2 * std::numbers::pi;
  if (sweep && dt < 0) dt += 2 * std::numbers::pi;
  // Coordinates near the double range overflow the centre arithmetic; such
  // an arc cannot be drawn as curves, so it stays the straight line to its end.
  if (!std::isfinite(dt) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry)) {
    out.push_back(LineTo{x, y});
    return;
  }

  // The finite check above keeps this cast defined. The small subtraction stops a quarter turn
  // that rounds slightly high from costing an extra cubic; the count is 1 to 4.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(dt) / (std::numbers::pi / 2) - 1e-9)));
  const double step = dt / segments;
  // Tangent length for a unit circle, about 0.5523 for a quarter turn. It takes the sign of
  // `step`, so the handles follow the direction of travel.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  const auto point = [&](double ex, double ey) {  // a point of the unit circle, mapped onto the ellipse
    return std::pair{cx + rx * ex * cphi - ry * ey * sphi, cy + rx * ex * sphi + ry * ey * cphi};
  };
  double t = t1;
  for (int i = 0; i < segments; ++i) {
    const double ta = t, tb = t + step;
    const double ca = std::cos(ta), sa = std::sin(ta), cb = std::cos(tb), sb = std::sin(tb);
    const auto [c1x, c1y] = point(ca - k * sa, sa + k * ca);
    const auto [c2x, c2y] = point(cb + k * sb, sb - k * cb);
    auto [ex, ey] = point(cb, sb);
    if (i == segments - 1) ex = x, ey = y;  // land exactly on the end point
    out.push_back(CurveTo{c1x, c1y, c2x, c2y, ex, ey});
    t = tb;
  }
}

std::optional<Bounds> bounds(const std::vector<PathCmd>& cmds) {
  std::optional<Bounds> b;
  double px = 0, py = 0;
  const auto add = [&](double x, double y) {
    // The first point seeds the box; starting from zeros would wrongly pull in the origin.
    if (!b) b = Bounds{x, y, x, y};
    else grow(*b, x, y);
  };
  for (const PathCmd& c : cmds) {
    std::visit(platform::Overloaded{
                   [&](const MoveTo& m) { add(m.x, m.y), px = m.x, py = m.y; },
                   [&](const LineTo& l) { add(l.x, l.y), px = l.x, py = l.y; },
                   [&](const CurveTo& k) {
                     // Each extremum widens one axis; it is paired with the
                     // end point, which lies within the other axis' range.
                     add(k.x, k.y);
                     double ts[2];
                     int n = 0;
                     // px and py must still hold the curve's start here. Controls 0, 1, 1, 0 reach
                     // 0.75 at t = 0.5, although the control points lie at 1.
                     cubic_extrema(px, k.x1, k.x2, k.x, ts, n);
                     for (int i = 0; i < n; ++i) add(cubic_at(px, k.x1, k.x2, k.x, ts[i]), k.y);
                     double ty[2];
                     int m = 0;
                     cubic_extrema(py, k.y1, k.y2, k.y, ty, m);
                     for (int i = 0; i < m; ++i) add(k.x, cubic_at(py, k.y1, k.y2, k.y, ty[i]));
                     px = k.x, py = k.y;
                   },
                   [](const Close&) {},
               },
               c);
  }
  return b;
}

// Mapping the control points maps the whole curve, because an affine map preserves Bézier curves.
// Passing by value lets a caller move its list in.
std::vector<PathCmd> transformed(std::vector<PathCmd> cmds, const Affine& m) {
  const auto map = [&](double& x, double& y) {
    const auto p = m.apply(x, y);
    x = p.x;
    y = p.y;
  };
  for (PathCmd& c : cmds) {
    std::visit(platform::Overloaded{
                   [&](MoveTo& p) { map(p.x, p.y); },
                   [&](LineTo& p) { map(p.x, p.y); },
                   [&](CurveTo& p) { map(p.x1, p.y1), map(p.x2, p.y2), map(p.x, p.y); },
                   [](Close&) {},
               },
               c);
  }
  return cmds;
}

// Adding offsets while parsing can overflow to infinity, which shows up here. An empty list
// passes.
bool all_finite(const std::vector<PathCmd>& cmds) {
  const auto ok = [](std::initializer_list<double> v) { return std::ranges::all_of(v, [](double d) { return std::isfinite(d); }); };
  return std::ranges::all_of(cmds, [&](const PathCmd& c) {
    return std::visit(platform::Overloaded{
                          [&](const MoveTo& p) { return ok({p.x, p.y}); },
                          [&](const LineTo& p) { return ok({p.x, p.y}); },
                          [&](const CurveTo& p) { return ok({p.x1, p.y1, p.x2, p.y2, p.x, p.y}); },
                          [](const Close&) { return true; },
                      },
                      c);
  });
}

}  // namespace vornask::image::svg
