/*
 * Turns an SVG linear or radial gradient into PDF shading dictionaries added to the document. The
 * stops become one function over a single period, the path's bounds are taken back into gradient
 * space to find which periods the spread needs, and the function is repeated across them, mirrored
 * for reflect. Colour and alpha go through the same steps with the same periods, so the grey
 * shading lines up with the colour one. Gradients with nothing to paint or one flat colour return
 * before any shading is built.
 */
#include "render_pdf/gradient.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "render_common/paint.hpp"
#include "render_pdf/syntax.hpp"

namespace vornask::render::pdf {

namespace {

// Caps the size of a dictionary, since each period repeats the whole function text.
constexpr double max_periods = 512;

// stops points into the paint, which must outlive this. The first half of the coordinates in use
// describes parameter 0 and the second half parameter 1.
struct Geometry {
  const std::vector<image::GradientStop>* stops;
  image::Affine transform;
  image::Spread spread;
  bool radial;
  double coords[6];  // x1 y1 x2 y2, or fx fy fr cx cy r
};

// The colour function over 0..1 from the stops; `channel` picks the
// values each stop contributes (three colour bytes or one alpha).
template <typename Values>
void put_stop_function(std::string& out, std::span<const PdfStop> stops, Values&& values) {
  struct Knot {
    float t;
    std::size_t stop;
  };
  std::vector<Knot> knots;
  float last = 0;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const float t = std::max(last, stops[i].offset);  // offsets never go back
    // A first stop after 0 holds its colour back to 0, just as a last stop before 1 holds its
    // colour on to 1 below.
    if (knots.empty() && t > 0) knots.push_back({0, i});
    knots.push_back({t, i});
    last = t;
  }
  if (knots.back().t < 1) knots.push_back({1, knots.back().stop});
  struct Piece {
    float t0, t1;
    std::size_t a, b;
  };
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
    // Two knots at one offset make a hard colour step and leave no piece between them. Stops A at
    // 0.2 and B and C at 0.5 give three pieces: 0 to 0.2 of plain A, 0.2 to 0.5 from A to B, and
    // 0.5 to 1 of plain C.
    if (knots[i + 1].t > knots[i].t) pieces.push_back({knots[i].t, knots[i + 1].t, knots[i].stop, knots[i + 1].stop});
  }
  if (pieces.empty()) pieces.push_back({0, 1, knots.back().stop, knots.back().stop});
  const auto put_piece = [&](const Piece& p) {
    out.append("<< /FunctionType 2 /Domain [0 1] /N 1 /C0 [");
    values(out, stops[p.a]);
    out.append("] /C1 [");
    values(out, stops[p.b]);
    out.append("] >>");
  };
  if (pieces.size() == 1) {
    put_piece(pieces[0]);
    return;
  }
  out.append("<< /FunctionType 3 /Domain [0 1] /Functions [");
  for (const Piece& p : pieces) put_piece(p);
  out.append("] /Bounds [");
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    if (i > 1) out.push_back(' ');
    put_num(out, pieces[i].t0, 6);
  }
  out.append("] /Encode [");
  for (std::size_t i = 0; i < pieces.size(); ++i) out.append(i ? " 0 1" : "0 1");
  out.append("] >>");
}

// One shading dictionary over the periods k0..k1 of the gradient.
std::string shading_dict(const Geometry& g, double k0, double k1, std::string_view space, const std::string& function) {
  std::string d = "<< /ShadingType ";
  d.append(g.radial ? "3" : "2");
  d.append(" /ColorSpace ");
  d.append(space);
  d.append(" /Coords [");
  const double* c = g.coords;
  double at[6];
  // Both ends move along the line through the two given ones: with x from 10 to 30, periods -1 to
  // 2 run from -10 to 50. For radial gradients k0 is 0, so the start stays the focal circle.
  if (g.radial) {
    for (int i = 0; i < 3; ++i) {
      at[i] = c[i] + k0 * (c[i + 3] - c[i]);
      at[i + 3] = c[i] + k1 * (c[i + 3] - c[i]);
    }
  } else {
    for (int i = 0; i < 2; ++i) {
      at[i] = c[i] + k0 * (c[i + 2] - c[i]);
      at[i + 2] = c[i] + k1 * (c[i + 2] - c[i]);
    }
  }
  for (int i = 0; i < (g.radial ? 6 : 4); ++i) {
    if (i > 0) d.push_back(' ');
    put_num(d, at[i], 4);
  }
  d.append("] /Domain [");
  put_num(d, k0, 0);
  d.push_back(' ');
  put_num(d, k1, 0);
  d.append("] /Function ");
  if (k1 - k0 == 1 && k0 == 0) {
    d.append(function);
  } else {
    const auto periods = static_cast<long>(k1 - k0);
    d.append("<< /FunctionType 3 /Domain [");
    put_num(d, k0, 0);
    d.push_back(' ');
    put_num(d, k1, 0);
    d.append("] /Functions [");
    for (long i = 0; i < periods; ++i) d.append(function);
    d.append("] /Bounds [");
    for (long i = 1; i < periods; ++i) {
      if (i > 1) d.push_back(' ');
      put_num(d, k0 + static_cast<double>(i), 0);
    }
    d.append("] /Encode [");
    for (long i = 0; i < periods; ++i) {
      const long k = static_cast<long>(k0) + i;
      // In C++ -1 % 2 is -1, so 2 is added before testing for odd. With reflect, periods -1, 0 and
      // 1 are encoded as 1 0, 0 1 and 1 0.
      const bool reversed = g.spread == image::Spread::reflect && (k % 2 + 2) % 2 == 1;
      d.append(i ? " " : "");
      d.append(reversed ? "1 0" : "0 1");
    }
    d.append("] >>");
  }
  d.append(" /Extend [true true] /AntiAlias true >>");
  return d;
}

// The periods of gradient parameter the bounds need, in gradient space.
std::pair<double, double> periods(const Geometry& g, const Path::Bounds& b) {
  // Extend already carries the end colours outwards, so pad needs only one period.
  if (g.spread == image::Spread::pad) return {0, 1};
  const image::Affine& m = g.transform;
  const double det = m.a * m.d - m.b * m.c;
  const auto inverse = [&](double x, double y) {
    x -= m.e;
    y -= m.f;
    return std::pair((m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det);
  };
  const std::pair<double, double> corners[] = {inverse(b.left, b.top), inverse(b.right, b.top),
                                               inverse(b.left, b.bottom), inverse(b.right, b.bottom)};
  double k0 = 0, k1 = 1;
  const double* c = g.coords;
  if (!g.radial) {
    const double dx = c[2] - c[0], dy = c[3] - c[1], len2 = dx * dx + dy * dy;
    double lo = 0, hi = 1;
    for (const auto& [x, y] : corners) {
      // Projects the corner onto the axis. With an axis from 0 to 10 along x and corners at x -5
      // and 25, t runs from -0.5 to 2.5 and the periods from -1 to 3.
      const double t = ((x - c[0]) * dx + (y - c[1]) * dy) / len2;
      lo = std::min(lo, t);
      hi = std::max(hi, t);
    }
    k0 = std::floor(lo);
    k1 = std::ceil(hi);
  } else {
    // The circle at t covers a point at distance D from the focus once
    // t (dr − |c − f|) + fr ≥ D.
    const double fx = c[0], fy = c[1], fr = c[2];
    const double shift = std::hypot(c[3] - fx, c[4] - fy);
    const double grow = (c[5] - fr) - shift;
    double hi = 1;
    for (const auto& [x, y] : corners) {
      const double dist = std::hypot(x - fx, y - fy);
      // With the focus at the centre, fr 0 and r 10, a corner 35 away gives 3.5 and so 4 periods.
      // If grow is not positive, the formula gives no usable t and the cap is taken.
      hi = grow > 0 ? std::max(hi, (dist - fr) / grow) : max_periods;
    }
    k1 = std::ceil(hi);
  }
  if (!std::isfinite(k0) || !std::isfinite(k1)) return {0, 1};
  k0 = std::max(k0, -max_periods);
  // Keeps at least one period, and counts the upper limit from the k0 already clamped.
  k1 = std::min(std::max(k1, k0 + 1), k0 + max_periods);
  return {k0, k1};
}

}  // namespace

GradientFill make_gradient(Document& doc, const image::SvgPaint& paint, const Path::Bounds& bounds) {
  Geometry g{};
  if (const auto* lin = std::get_if<image::LinearPaint>(&paint)) {
    g = {&lin->stops, lin->transform, lin->spread, false, {lin->x1, lin->y1, lin->x2, lin->y2, 0, 0}};
  } else if (const auto* rad = std::get_if<image::RadialPaint>(&paint)) {
    g = {&rad->stops, rad->transform, rad->spread, true, {rad->fx, rad->fy, rad->fr, rad->cx, rad->cy, rad->r}};
  } else {
    return std::monostate{};
  }
  const std::vector<PdfStop> stops = pdf_stops(*g.stops);
  if (stops.empty()) return std::monostate{};
  const Affine32 transform = Affine32::of(g.transform);
  if (!transform.invertible()) return std::monostate{};
  for (const double v : g.coords) {
    if (!std::isfinite(v)) return std::monostate{};
  }
  const bool degenerate = g.radial ? !(g.coords[5] > 0)
                                   : g.coords[0] == g.coords[2] && g.coords[1] == g.coords[3];
  // With no extent, the last stop's colour stands for the whole gradient.
  if (stops.size() == 1 || degenerate) return FlatColour{stops.back().rgb, stops.back().alpha};

  const auto [k0, k1] = periods(g, bounds);
  std::string colour_fn;
  put_stop_function(colour_fn, stops, [](std::string& out, const PdfStop& s) {
    for (int i = 0; i < 3; ++i) {
      if (i > 0) out.push_back(' ');
      put_num(out, s.rgb[static_cast<std::size_t>(i)] / 255.0, 4);
    }
  });
  GradientShading shading{doc.add_shading(shading_dict(g, k0, k1, "/DeviceRGB", colour_fn)), std::nullopt, transform};
  const bool translucent = std::any_of(stops.begin(), stops.end(), [](const PdfStop& s) { return s.alpha < 1; });
  if (translucent) {
    std::string alpha_fn;
    put_stop_function(alpha_fn, stops, [](std::string& out, const PdfStop& s) { put_num(out, s.alpha, 4); });
    shading.alpha = doc.add_shading(shading_dict(g, k0, k1, "/DeviceGray", alpha_fn));
  }
  return shading;
}

}  // namespace vornask::render::pdf
