/*
 * Checks the conversions that stand between layout values and the two backends: colour channels,
 * opacities, dashes and gradient stops in their PDF and raster forms, and the paths both are built
 * from. Most tests run a table of inputs that includes out-of-range and NaN values, because the
 * two backends settle those differently and each answer is fixed here. The path tests compare
 * verbs and points exactly, so a change in the order or number of emitted segments shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render_common/paint.hpp"
#include "render_common/path.hpp"

namespace vornask::render {
namespace {

constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();

TEST(Paint, PdfChannelsAndOpacities) {
  struct Case {
    float in;
    std::uint8_t byte;
    float opacity;
  };
  // 0.5 times 255 is 127.5 and gives 128, so a half rounds up. Values outside 0 to 1 clamp to the
  // nearer end, and NaN, which has no nearer end, counts as 0.
  const Case cases[] = {{0.5F, 128, 0.5F}, {1.2F, 255, 1}, {-0.1F, 0, 0}, {nan_f, 0, 0}, {0, 0, 0}, {1, 255, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(pdf_channel(c.in), c.byte) << c.in;
    EXPECT_EQ(norm(c.in), c.opacity) << c.in;
  }
}

TEST(Paint, RasterColoursClampAndANaNMakesOpaqueBlack) {
  EXPECT_EQ(raster_rgba({1.5F, 0.25F, -1}, 0.5F), (Rgba{1, 0.25F, 0, 0.5F}));
  // One NaN among the channels or in the opacity replaces the whole colour, opacity included: the
  // 0.5 passed here comes back as 1. Clamping each channel by itself would give a different
  // result.
  EXPECT_EQ(raster_rgba({0.2F, nan_f, 0.3F}, 0.5F), (Rgba{0, 0, 0, 1}));
  EXPECT_EQ(raster_rgba({0.2F, 0.2F, 0.3F}, nan_f), (Rgba{0, 0, 0, 1}));
}

TEST(Paint, DashRules) {
  using D = layout_tree::Dash;
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    D dash;
    bool pdf, raster;
  };
  // A PDF dash needs both lengths above zero, while the raster form also takes one zero length, as
  // in {0, 2} or {2, 0}. Two zeros, a negative, an infinite or a NaN length yield no dash in
  // either form.
  const Case cases[] = {{{3, 2}, true, true},      {{0, 2}, false, true},   {{2, 0}, false, true},
                        {{0, 0}, false, false},    {{-1, 2}, false, false}, {{inf, 2}, false, false},
                        {{std::nan(""), 1}, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(pdf_dash(c.dash).has_value(), c.pdf) << c.dash.on << " " << c.dash.off;
    EXPECT_EQ(raster_dash(c.dash).has_value(), c.raster) << c.dash.on << " " << c.dash.off;
  }
  EXPECT_FALSE(pdf_dash(std::nullopt));
}

TEST(Paint, StopsKeepOrderAndClamp) {
  const image::GradientStop stops[] = {{0.5F, 1, 0, 0, 0.5F}, {nan_f, 0, 0, 1, nan_f}, {1.5F, 0, 2, 0, 1.5F}};
  const auto pdf = pdf_stops(stops);
  ASSERT_EQ(pdf.size(), 3u);
  EXPECT_EQ(pdf[0], (PdfStop{0.5F, {255, 0, 0}, 0.5F}));
  // In the PDF form a NaN offset and a NaN opacity each become 0 and the stop keeps its blue. The
  // raster form of the same stop turns opaque black instead, since its opacity is part of the
  // colour.
  EXPECT_EQ(pdf[1], (PdfStop{0, {0, 0, 255}, 0}));
  EXPECT_EQ(pdf[2], (PdfStop{1, {0, 255, 0}, 1}));
  const auto raster = raster_stops(stops);
  EXPECT_EQ(raster[1].color, (Rgba{0, 0, 0, 1}));
  EXPECT_EQ(raster[2], (RasterStop{1, {0, 1, 0, 1}}));
}

TEST(Path, BoxWithOneZeroRadiusIsAPlainRectangle) {
  const auto plain = box_path(10, 20, 30, 40, 4, 0);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->verbs, (std::vector<Verb>{Verb::move, Verb::line, Verb::line, Verb::line, Verb::close}));
  // The third point is the corner opposite the start: 10 + 30 and 20 + 40. With radii 4 and 0 no
  // curve is emitted; both radii must be above zero for the corners to round.
  EXPECT_EQ(plain->points[2], (Point{40, 60}));
  const auto round = box_path(10, 20, 30, 40, 4, 4);
  ASSERT_TRUE(round);
  EXPECT_NE(std::count(round->verbs.begin(), round->verbs.end(), Verb::cubic), 0);
}

TEST(Path, TheBuilderRefusesWhatCannotBeDrawn) {
  using namespace image;
  const double huge = 1e39;  // finite as a double, not as a float
  const std::vector<std::vector<PathCmd>> refused = {
      {},
      {MoveTo{1, 1}},
      {MoveTo{1, 1}, Close{}},
      {MoveTo{0, 0}, LineTo{std::nan(""), 1}},
      {MoveTo{0, 0}, LineTo{huge, 1}},
      {MoveTo{0, 0}, CurveTo{1, 1, 2, std::numeric_limits<double>::infinity(), 3, 3}},
  };
  // Refused are lists that draw no segment (empty, a lone move, a move and a close) and lists with
  // a coordinate that is NaN, infinite or too large for a float.
  for (const auto& cmds : refused) EXPECT_FALSE(build_path(cmds)) << cmds.size();
  // A line without a move starts at the origin; after a close, at the subpath's start.
  const std::vector<PathCmd> cmds = {LineTo{5, 5}, MoveTo{10, 10}, LineTo{20, 10}, Close{}, LineTo{30, 30},
                                     MoveTo{99, 99}};
  // The first line adds a move to (0, 0). After the close the line to (30, 30) adds a move to (10,
  // 10), where that subpath began. The last move has no segment after it and is dropped, so (99,
  // 99) is missing from the points.
  const auto path = build_path(cmds);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->verbs, (std::vector<Verb>{Verb::move, Verb::line, Verb::move, Verb::line, Verb::close, Verb::move,
                                            Verb::line}));
  EXPECT_EQ(path->points, (std::vector<Point>{{0, 0}, {5, 5}, {10, 10}, {20, 10}, {10, 10}, {30, 30}}));
}

TEST(Path, ItalicShearKeepsTheBaseline) {
  const Affine32 m = italic_shear(100);
  // Applies the matrix with a, c, e giving x and b, d, f giving y. At y = 100 the shift is zero;
  // ten units above it x moves right by 2.1256, and y is unchanged.
  const auto apply = [&](float x, float y) { return Point{m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f}; };
  EXPECT_FLOAT_EQ(apply(50, 100).x, 50);
  EXPECT_NEAR(apply(50, 90).x, 52.1256, 1e-4);  // 10 pt above (y down)
  EXPECT_FLOAT_EQ(apply(50, 90).y, 90);
}

}  // namespace
}  // namespace vornask::render
