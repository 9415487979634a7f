/*
 * Feeds small SVG strings to the reader and checks the commands, paints, sizes and errors that
 * come back. Tests build their text, usually with svg, then hand it to drawn when the document
 * must parse or to read when the error itself matters; both end in read_svg under the same default
 * limits. A refused document yields an error string and no drawing, while several features that
 * are dropped or simplified are expected by name in Drawing::unsupported. The tests share no
 * mutable state, so their order does not matter.
 */
#include "image/svg/svg.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vornask::image::svg {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The first number caps the elements in a document, the second the nesting depth. CapsStopTheParse
// spells both out in its expected messages, so change them together.
constexpr Limits limits{10'000, 32};

// The span only views the bytes of text, so the string has to live until read_svg returns; a
// temporary passed by the caller does.
std::expected<Drawing, std::string> read(std::string_view text, Limits l = limits) {
  return read_svg({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, l);
}

// A gtest ASSERT cannot be used in a function that returns a value, so a failed parse is recorded
// with ADD_FAILURE and an empty Drawing is returned. The caller keeps running, which is why tests
// check paths.size() with ASSERT before they index.
Drawing drawn(std::string_view text) {
  auto d = read(text);
  if (!d) ADD_FAILURE() << d.error();
  return d ? std::move(*d) : Drawing{};
}

// The namespace is declared here, so attrs must not repeat it. Both arguments are pasted in
// unescaped.
std::string svg(std::string_view attrs, std::string_view body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' " + std::string(attrs) + ">" + std::string(body) + "</svg>";
}

// Commands equal up to rounding.
void expect_cmds(const std::vector<PathCmd>& got, const std::vector<PathCmd>& want) {
  // A failed ASSERT leaves only this helper, not the calling test. It is still needed here, since
  // the loop below indexes both vectors by the size of got.
  ASSERT_EQ(got.size(), want.size());
  const auto coords = [](const PathCmd& c) {
    return std::visit(
        [](const auto& v) -> std::vector<double> {
          using T = std::decay_t<decltype(v)>;
          // The flat list puts both control points before the end point, and a Close has no
          // coordinates at all.
          if constexpr (std::is_same_v<T, CurveTo>) return {v.x1, v.y1, v.x2, v.y2, v.x, v.y};
          else if constexpr (std::is_same_v<T, Close>) return {};
          else return {v.x, v.y};
        },
        c);
  };
  for (std::size_t i = 0; i < got.size(); ++i) {
    // Equal variant indexes mean equal command types, hence coordinate lists of equal length. That
    // keeps w[k] in range below.
    ASSERT_EQ(got[i].index(), want[i].index()) << "command " << i;
    const auto g = coords(got[i]), w = coords(want[i]);
    for (std::size_t k = 0; k < g.size(); ++k) EXPECT_NEAR(g[k], w[k], 1e-9) << "command " << i;
  }
}

// The root counts as the first level, so the loops start at 1: nested(32) writes 31 groups inside
// the svg element.
std::string nested(int depth) {
  std::string s = "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'>";
  for (int i = 1; i < depth; ++i) s += "<g>";
  for (int i = 1; i < depth; ++i) s += "</g>";
  return s + "</svg>";
}

// The root counts towards the total here too: siblings(10'000) writes 9,999 groups next to each
// other, so depth stays at 2 and only the element cap can trigger.
std::string siblings(int elements) {
  std::string s = "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'>";
  for (int i = 1; i < elements; ++i) s += "<g/>";
  return s + "</svg>";
}

// Scaling applies before translation. The corner (10, 5) becomes (20, 10) and then (25, 15); the
// opposite corner (30, 15) becomes (60, 30) and then (65, 35).
TEST(Svg, RectWithTransformAndGradientGivesItsCommandsAndPaint) {
  const Drawing d = drawn(svg("width='100' height='50'", R"(
    <defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='0'>
      <stop offset='0' stop-color='red'/><stop offset='100%' style='stop-color:#0000ff; stop-opacity:0.5'/>
    </linearGradient></defs>
    <rect x='10' y='5' width='20' height='10' transform='translate(5 5) scale(2)' fill='url(#g)'/>)"));
  EXPECT_EQ(d.asset.width, 100);
  EXPECT_EQ(d.asset.height, 50);
  ASSERT_EQ(d.asset.paths.size(), 1u);
  const SvgPath& p = d.asset.paths[0];
  EXPECT_THAT(p.cmds, ElementsAre(PathCmd{MoveTo{25, 15}}, PathCmd{LineTo{65, 15}}, PathCmd{LineTo{65, 35}},
                                  PathCmd{LineTo{25, 35}}, PathCmd{Close{}}));
  EXPECT_FALSE(p.stroke);
  // The box maps gradient space onto the rect, then the element's transform.
  const SvgPaint want = LinearPaint{0, 0, 1, 0, Affine{40, 0, 0, 20, 25, 15}, Spread::pad,
                                    {{0, 1, 0, 0, 1}, {1, 0, 0, 1, 0.5f}}};
  // The matrix carries the transformed size of the rect, 20 * 2 = 40 by 10 * 2 = 20, with its
  // origin at (25, 15). The second stop takes colour and opacity from its style attribute, and
  // 100% equals offset 1.
  EXPECT_EQ(p.fill, want);
  EXPECT_TRUE(d.unsupported.empty());
}

// A fill that is not fully opaque is expected as a LinearPaint whose stops carry the alpha, and an
// opaque one as a SolidPaint, which has no alpha here. Group opacity multiplies with fill-opacity:
// 0.5 * 0.5 = 0.25 for the first rect.
TEST(Svg, OpacityIsCarriedIntoThePaint) {
  const Drawing d = drawn(svg("width='10' height='10'",
                              "<g opacity='0.5'><rect width='4' height='4' fill='#ff0000' fill-opacity='0.5'/></g>"
                              "<rect width='4' height='4' style='fill:lime;fill-opacity:0.5'/>"
                              "<rect width='4' height='4' fill='blue'/>"));
  ASSERT_EQ(d.asset.paths.size(), 3u);
  // std::get throws if the fill came back as a SolidPaint, so this also checks which kind of paint
  // was chosen.
  const auto alpha = [](const SvgPath& p) { return std::get<LinearPaint>(*p.fill).stops.at(1).a; };
  EXPECT_FLOAT_EQ(alpha(d.asset.paths[0]), 0.25f);
  EXPECT_FLOAT_EQ(alpha(d.asset.paths[1]), 0.5f);
  EXPECT_EQ(std::get<LinearPaint>(*d.asset.paths[1].fill).stops.at(0), (GradientStop{0, 0, 1, 0, 0.5f}));
  EXPECT_EQ(d.asset.paths[2].fill, (SvgPaint{SolidPaint{0, 0, 1}}));
}

// Each cap is tried exactly at its limit, which must pass, and one above it, which must fail.
TEST(Svg, CapsStopTheParse) {
  const struct {
    std::string text;
    bool ok;
    std::string error;
  } cases[] = {
      {siblings(10'000), true, ""},
      {siblings(10'001), false, "the SVG has more than 10000 elements"},
      {nested(32), true, ""},
      {nested(33), false, "the SVG nests elements deeper than 32 levels"},
  };
  for (const auto& c : cases) {
    const auto d = read(c.text);
    EXPECT_EQ(d.has_value(), c.ok) << c.error;
    // Calling error() on a result that holds a value is undefined, so the message is compared only
    // when the parse did fail.
    if (!c.ok && !d) {
      EXPECT_THAT(d.error(), HasSubstr(c.error));
    }
  }
}

// Nothing outside the document is ever read, and entity expansion cannot
// explode.
TEST(Svg, DangerousEntitiesAreRefusedWhereDeclared) {
  // Each entity from l1 to l9 repeats the one before it ten times, so expanding l9 would give 10^9
  // copies of l0. The refusal names l1 because it is the first declaration that refers to another
  // entity.
  std::string laughs = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY l0 'lol'>";
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " '";
    for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "'>";
  }
  laughs += "]><svg xmlns='http://www.w3.org/2000/svg' width='1' height='1' id='&l9;'/>";
  // Here no entity refers to another, so the declaration passes. The 5,000 uses of a
  // 1,000-character entity expand to five million characters, and the parser's amplification limit
  // stops that. With 5,001 elements the document stays below the element cap, so that cap cannot
  // be the cause.
  std::string flat = "<!DOCTYPE svg [<!ENTITY x '" + std::string(1000, 'x') + "'>]><svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'>";
  for (int i = 0; i < 5000; ++i) flat += "<g id='&x;'/>";
  flat += "</svg>";
  const struct {
    std::string text, error;
  } cases[] = {
      {"<!DOCTYPE svg [<!ENTITY xxe SYSTEM 'file:///etc/passwd'>]><svg width='1' height='1'>&xxe;</svg>",
       "the document declares the external entity `xxe`, which is never loaded"},
      {"<!DOCTYPE svg [<!ENTITY % pe SYSTEM 'http://example.invalid/x.dtd'> %pe;]><svg width='1' height='1'/>",
       "the document declares the parameter entity `pe`, which is not supported"},
      {laughs, "the entity `l1` refers to other entities, which is not supported"},
      {flat, "limit on input amplification factor"},
  };
  for (const auto& c : cases) {
    const auto d = read(c.text);
    ASSERT_FALSE(d) << c.error;
    EXPECT_THAT(d.error(), HasSubstr(c.error));
  }
  // A plain internal entity, as older editors write for namespaces, is fine.
  EXPECT_TRUE(read("<!DOCTYPE svg [<!ENTITY ns 'http://www.w3.org/2000/svg'>]><svg xmlns='&ns;' width='1' height='1'/>"));
}

// The size comes out in points. An inch is 72, as are 25.4mm and 2.54cm, while px and bare numbers
// pass through unchanged. With only a width, the viewBox ratio supplies the height: 60 * 15 / 30 =
// 30. Percentages on both sides fall back to the viewBox size.
TEST(Svg, SizeComesFromWidthHeightOrTheViewBox) {
  const struct {
    std::string attrs;
    double width, height;
  } sized[] = {
      {"width='20' height='10'", 20, 10},
      {"width='20px' height='1in'", 20, 72},
      {"width='25.4mm' height='2.54cm'", 72, 72},
      {"viewBox='0 0 30 15'", 30, 15},
      {"width='60' viewBox='0 0 30 15'", 60, 30},
      {"width='100%' height='100%' viewBox='5 5 30 15'", 30, 15},
  };
  for (const auto& c : sized) {
    const auto d = read(svg(c.attrs, ""));
    ASSERT_TRUE(d) << c.attrs << ": " << d.error();
    EXPECT_DOUBLE_EQ(d->asset.width, c.width) << c.attrs;
    EXPECT_DOUBLE_EQ(d->asset.height, c.height) << c.attrs;
  }
  // A lone width is refused because there is no viewBox to derive the height from.
  const struct {
    std::string attrs, error;
  } refused[] = {
      {"width='0' height='10'", "the SVG's width `0` is not positive"},
      {"width='10' height='-1'", "the SVG's height `-1` is not positive"},
      {"viewBox='0 0 0 10'", "the SVG's viewBox `0 0 0 10` has a side that is not positive"},
      {"viewBox='0 0 10'", "is not four numbers"},
      {"width='10'", "the SVG has no usable size"},
      {"", "the SVG has no usable size"},
  };
  for (const auto& c : refused) {
    const auto d = read(svg(c.attrs, ""));
    ASSERT_FALSE(d) << c.attrs;
    EXPECT_THAT(d.error(), HasSubstr(c.error));
  }
  EXPECT_THAT(read("<html/>").error(), HasSubstr("root element is not `<svg>`"));
  // The tag is cut off, so this is a syntax error, and its message must give the position in the
  // text.
  EXPECT_THAT(read("<svg").error(), HasSubstr("at line 1"));
}

// The 10 by 20 viewBox could scale by 10 across and 5 down. Meet takes the smaller, giving a 50
// wide image that xMid shifts by 25 and xMin leaves at 0. Slice takes the larger, giving 100 by
// 200, which runs past the bottom. None uses both factors.
TEST(Svg, ViewBoxMapsByPreserveAspectRatio) {
  const std::string rect = "<rect width='10' height='20'/>";
  const struct {
    std::string aspect;
    PathCmd first, third;
  } cases[] = {
      {"", MoveTo{25, 0}, LineTo{75, 100}},
      {"preserveAspectRatio='xMinYMax meet'", MoveTo{0, 0}, LineTo{50, 100}},
      {"preserveAspectRatio='none'", MoveTo{0, 0}, LineTo{100, 100}},
      {"preserveAspectRatio='xMidYMin slice'", MoveTo{0, 0}, LineTo{100, 200}},
  };
  for (const auto& c : cases) {
    const Drawing d = drawn(svg("width='100' height='100' viewBox='0 0 10 20' " + c.aspect, rect));
    ASSERT_EQ(d.asset.paths.size(), 1u) << c.aspect;
    // Commands 0 and 2 are opposite corners of the rect, so together they fix scale and offset on
    // both axes.
    EXPECT_EQ(d.asset.paths[0].cmds[0], c.first) << c.aspect;
    EXPECT_EQ(d.asset.paths[0].cmds[2], c.third) << c.aspect;
  }
}

// After z the current point returns to the subpath start (10, 10), so m30 0 lands on (40, 10). S
// and T mirror the last control point: (50, 20) about (50, 10) gives (50, 0). Numbers may touch,
// so 1.5.5 reads as 1.5 and 0.5, and the pair after an M is an implicit line.
TEST(Svg, PathDataGrammarGivesAbsoluteCommands) {
  const Drawing d = drawn(svg("width='100' height='100'",
                              "<path d='m10,10 h10 v10 l-5-5z m30 0 c0 10 10 10 10 0 s10 -10 10 0 "
                              "Q60 0 70 10 T90 10 M1.5.5 2e1-3'/>"));
  ASSERT_EQ(d.asset.paths.size(), 1u);
  // Raising a quadratic to a cubic moves each control point two thirds of the way to the quadratic
  // one. The offsets here are 10 units, hence 20/3.
  const double t = 20.0 / 3;
  expect_cmds(d.asset.paths[0].cmds,
              {MoveTo{10, 10}, LineTo{20, 10}, LineTo{20, 20}, LineTo{15, 15}, Close{}, MoveTo{40, 10},
               CurveTo{40, 20, 50, 20, 50, 10}, CurveTo{50, 0, 60, 0, 60, 10},
               CurveTo{60, 10 - t, 70 - t, 10 - t, 70, 10}, CurveTo{70 + t, 10 + t, 90 - t, 10 + t, 90, 10},
               MoveTo{1.5, 0.5}, LineTo{20, -3}});
  EXPECT_TRUE(d.unsupported.empty());
}

TEST(Svg, ArcsBecomeCubicsOfAtMostAQuarterTurn) {
  // Half a circle of radius 10 about (20, 10), sweeping through the bottom.
  const Drawing d = drawn(svg("width='40' height='40'", "<path d='M10 10 A10 10 0 0 0 30 10' fill='none' stroke='black'/>"));
  ASSERT_EQ(d.asset.paths.size(), 1u);
  const auto& cmds = d.asset.paths[0].cmds;
  // One move and two quarter-turn cubics make up the half circle.
  ASSERT_EQ(cmds.size(), 3u);
  const auto& a = std::get<CurveTo>(cmds[1]);
  const auto& b = std::get<CurveTo>(cmds[2]);
  EXPECT_NEAR(a.x, 20, 1e-9);
  EXPECT_NEAR(a.y, 20, 1e-9);  // y down: sweep 0 passes below the centre
  // The last end point is compared exactly: it must be the one written in the path, not one
  // recomputed from the angle.
  EXPECT_EQ(b.x, 30);
  EXPECT_EQ(b.y, 10);
  EXPECT_NEAR(a.x1, 10, 1e-9);
  // The factor 0.5522847498 is the usual control-point distance for a quarter circle of radius 1.
  EXPECT_NEAR(a.y1, 10 + 10 * 0.5522847498, 1e-6);
  // Radii too small to reach are scaled up; a zero radius draws a line.
  const Drawing small = drawn(svg("width='40' height='40'", "<path d='M0 0 A1 1 0 0 1 20 0 A0 5 0 0 1 30 0'/>"));
  const auto& s = small.asset.paths.at(0).cmds;
  ASSERT_EQ(s.size(), 4u);
  // The chord is 20 long, so radius 1 grows to 10. Sweep 1 then passes above the centre, and the
  // first cubic ends at the top of the arc.
  EXPECT_NEAR(std::get<CurveTo>(s[1]).y, -10, 1e-9);
  EXPECT_EQ(s[3], (PathCmd{LineTo{30, 0}}));
  // An end point near the double range overflows the centre: the line to it.
  const Drawing far = drawn(svg("width='40' height='40'", "<path d='M6 0 a3 2 3 1 0 6 1e301'/>"));
  EXPECT_EQ(far.asset.paths.at(0).cmds, (std::vector<PathCmd>{MoveTo{6, 0}, LineTo{12, 1e301}}));
}

// Display none removes the whole group, but a child may override an inherited visibility, so the 2
// by 2 rect is drawn as the third path. Elements from a foreign namespace are skipped with their
// children and without a message.
TEST(Svg, StrokesScaleWithTheTransformAndUnsupportedFeaturesAreNamed) {
  const Drawing d = drawn(svg("width='10' height='10'", R"(
      <title>t</title><text>hi</text><text>again</text><image href='x.png'/>
      <line x1='0' y1='0' x2='5' y2='0' stroke='red' stroke-width='2' transform='scale(3)'
            stroke-dasharray='1 1' stroke-linecap='round' fill='blue'/>
      <circle r='2' cx='5' cy='5' fill-rule='evenodd' stroke='#000' stroke-opacity='0.4'/>
      <g display='none'><rect width='1' height='1'/></g>
      <g visibility='hidden'><rect width='1' height='1'/><rect width='2' height='2' visibility='visible'/></g>
      <foreign:thing xmlns:foreign='urn:x'><rect width='9' height='9'/></foreign:thing>)"));
  ASSERT_EQ(d.asset.paths.size(), 3u);
  const SvgPath& line = d.asset.paths[0];
  EXPECT_FALSE(line.fill);  // lines have no inside
  EXPECT_EQ(line.stroke, (Rgb{1, 0, 0}));
  // The stroke width grows with the transform: 2 * 3 = 6.
  EXPECT_DOUBLE_EQ(line.stroke_width, 6);
  EXPECT_EQ(d.asset.paths[1].stroke_width, 1);
  EXPECT_EQ(std::get<MoveTo>(d.asset.paths[2].cmds[0]).x, 0);
  // Repeated messages appear once, in the order first met: two text elements give one entry.
  EXPECT_THAT(d.unsupported, ElementsAre("`<text>` elements are not drawn", "`<image>` elements are not drawn",
                                         "dashed strokes are drawn solid", "stroke-linecap `round` is drawn as `butt`",
                                         "translucent strokes are drawn opaque",
                                         "fill-rule `evenodd` is drawn as `nonzero`"));
}

// Five rects are filled but only three paths result. The looped gradient finds no stops and paints
// nothing, even with a fallback colour, because its reference does resolve. Only a missing id
// makes the fallback green apply.
TEST(Svg, GradientsFollowHrefChainsAndDegenerateOnesPaintTheirLastStop) {
  const Drawing d = drawn(svg("width='100' height='100' xmlns:xlink='http://www.w3.org/1999/xlink'", R"(
      <linearGradient id='base' spreadMethod='reflect'><stop offset='0.2' stop-color='white'/>
        <stop offset='0.1' stop-color='black'/></linearGradient>
      <radialGradient id='r' xlink:href='#base' gradientUnits='userSpaceOnUse' cx='50' cy='40' r='20' fx='45'/>
      <linearGradient id='flat' href='#base' x2='0'/>
      <linearGradient id='loop1' href='#loop2'/><linearGradient id='loop2' href='#loop1'/>
      <rect width='100' height='100' fill='url(#r)'/>
      <rect width='100' height='100' fill='url(#flat)'/>
      <rect width='100' height='100' fill='url(#loop1) green'/>
      <rect width='100' height='100' fill='url(#missing) green'/>
      <rect width='100' height='100' fill='url(#missing)'/>)"));
  ASSERT_EQ(d.asset.paths.size(), 3u);  // a gradient without stops, or a bad reference, paints nothing
  // The stop at 0.1 follows one at 0.2 and is raised to 0.2, so offsets never decrease. With no fy
  // given, the focal point takes its y from cy. Stops and spread come through the href from base.
  const RadialPaint want{45, 40, 0, 50, 40, 20, Affine{}, Spread::reflect, {{0.2f, 1, 1, 1, 1}, {0.2f, 0, 0, 0, 1}}};
  EXPECT_EQ(d.asset.paths[0].fill, (SvgPaint{want}));
  // Setting x2 to 0 gives the gradient vector no length, so the last stop, black, fills the shape
  // as a solid colour.
  EXPECT_EQ(d.asset.paths[1].fill, (SvgPaint{SolidPaint{0, 0, 0}}));
  EXPECT_EQ(d.asset.paths[2].fill, (SvgPaint{SolidPaint{0, 0.5019608f, 0}}));
}

// The width is finite as written, but 1e308 * 10 overflows to infinity. Only that shape is
// dropped; the next one is still drawn.
TEST(Svg, ShapesThatOverflowAreLeftOut) {
  const Drawing d = drawn(svg("width='10' height='10'",
                              "<rect width='1e308' height='1' transform='scale(10)'/><rect width='1' height='1'/>"));
  EXPECT_EQ(d.asset.paths.size(), 1u);
  EXPECT_THAT(d.unsupported, ElementsAre("shapes with coordinates out of range are not drawn"));
}

// Inside the drawing an inch is 96 user units, unlike the 72 points of the outer size. Percentages
// use the viewBox: 10% of 100 is 10 and 50% of 200 is 100. Since 12pt is 16 units, the far corner
// is (96 + 100, 10 + 16).
TEST(Svg, InnerLengthsConvertToUserUnits) {
  const Drawing d = drawn(svg("width='200' height='100' viewBox='0 0 200 100'",
                              "<rect x='1in' y='10%' width='50%' height='12pt'/>"));
  ASSERT_EQ(d.asset.paths.size(), 1u);
  EXPECT_EQ(d.asset.paths[0].cmds[0], (PathCmd{MoveTo{96, 10}}));
  EXPECT_EQ(d.asset.paths[0].cmds[2], (PathCmd{LineTo{196, 26}}));
}

}  // namespace
}  // namespace vornask::image::svg
