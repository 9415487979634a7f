/*
 * Checks the builders that turn one template item into an Atom: the shapes to draw, the placed
 * boxes, and the height taken in the flow. Each test parses a short YAML template into a Fixture,
 * picks items from the body, and calls the builder on the fixture's context directly, without
 * running a full layout. Builders report through three channels: the returned atom,
 * ctx.diagnostics for values replaced or items skipped, and ctx.anchors for items that wait for
 * their target. Diagnostics pile up over calls on the same fixture, so the order of calls decides
 * the expected lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/atoms/image.hpp"
#include "support.hpp"

namespace vornask::layout {
namespace {

using layout_tree::BoxRect;
using layout_tree::ClipShape;
using layout_tree::ImageShape;
using layout_tree::LineShape;
using layout_tree::PathShape;
using layout_tree::RectShape;
using testing::Fixture;
using testing::texts;

// Atoms place x from the region's left edge, 10, while y starts at 0 for each atom.
const Region page{.height = 800, .x = 10, .width = 500};

// Items are appended as they are, so their text must be indented by six spaces to sit under items.
std::string body(std::string_view items) { return "sections:\n  body:\n    type: flow\n    items:\n" + std::string(items); }

// The reference points into the fixture's template, so the fixture must outlive it. T has to match
// the type of the first item.
template <class T>
const T& first(const Fixture& f) {
  return f.template_.sections.body.items().front().get<T>();
}

// The region adds 10 to x: 5, maxWidth cuts the width from 100 to 80, and the top margin gives y =
// 4. Margins count towards the height, 4 + 20 + 6 = 30, but not towards the border box.
TEST(RectAtom, DrawsItsDecorationInItsBox) {
  Fixture f({.template_yaml = body(R"(      - type: rect
        id: r
        box: {x: 5, w: 100, h: 20, margin: {top: 4, bottom: 6}, maxWidth: 80}
        style: {backgroundColor: "#ff0000"}
)")});
  const auto atom = f.ctx.rect_atom(first<model::RectItem>(f), page);
  ASSERT_TRUE(atom);
  EXPECT_TRUE(f.ctx.diagnostics.items.empty());
  EXPECT_DOUBLE_EQ(atom->height, 30);
  ASSERT_EQ(atom->items.size(), 1u);
  EXPECT_EQ(std::get<RectShape>(atom->items[0].v),
            (RectShape{.x = 15, .y = 4, .w = 80, .h = 20, .fill = Color{1, 0, 0}}));
  ASSERT_EQ(atom->boxes.size(), 1u);
  EXPECT_EQ(atom->boxes[0].id, "r");
  EXPECT_EQ(atom->boxes[0].border, (BoxRect{15, 4, 80, 20}));
  EXPECT_TRUE(atom->geometry && atom->geometry->w);
}

TEST(RectAtom, NeedsASizeAndRoundsOnlyUniformBorders) {
  for (const char* box : {"{w: 100}", "{h: 20}", "{w: -1, h: 5}", "{w: 50%, h: 10%}"}) {
    // This region names no height, so the last case leaves 10% with nothing to measure against.
    Fixture f({.template_yaml = body("      - type: rect\n        box: " + std::string(box) + "\n")});
    EXPECT_FALSE(f.ctx.rect_atom(first<model::RectItem>(f), Region{.x = 0, .width = 100})) << box;
    // Only the last message is compared, which leaves room for an earlier one about the bad length
    // itself.
    EXPECT_EQ(texts(f.ctx.diagnostics).back(), "rect_missing_size: rect items need box.w and box.h; item skipped")
        << box;
  }
  Fixture f({.template_yaml = body(R"(      - type: rect
        box: {w: 100, h: 20}
        style: {borderRadius: 4, borderWidth: {top: 2, left: 1}}
)")});
  const auto atom = f.ctx.rect_atom(first<model::RectItem>(f), page);
  ASSERT_TRUE(atom);
  EXPECT_EQ(texts(f.ctx.diagnostics),
            std::vector<std::string>{
                "shape_border_sides_ignored: a rect draws a uniform border; per-side values reduce to the top side"});
  ASSERT_EQ(atom->items.size(), 1u);
  const auto& frame = std::get<RectShape>(atom->items[0].v);
  // Of the two sides given, the top one, 2, sets the whole border.
  EXPECT_DOUBLE_EQ(frame.stroke_width, 2);
  // The stroke runs along the middle of the border, so the outer radius 4 shrinks by half its
  // width: 4 - 2 / 2 = 3.
  EXPECT_EQ(frame.radius, (layout_tree::Corners{3, 3}));
}

TEST(LineAtom, EndPointsInTheRegionAndTheSpaceItTakes) {
  Fixture f({.template_yaml = body(R"(      - type: line
        id: rule
        from: {x: 0, y: 10}
        to: {x: 100%, y: 10}
        style: {width: 2, color: "#0000ff", opacity: 0.5}
      - type: line
        from: {x: 0, y: 0}
        to: {x: 0, y: 30}
        style: {width: 3, style: double}
      - type: line
        from: {x: 0, y: 0}
        to: {x: 10, y: 0}
        style: {width: 2000, opacity: 2, style: dashed}
)")});
  const auto& items = f.template_.sections.body.items();
  const Atom rule = f.ctx.line_atom(items[0].get<model::LineItem>(), page);
  ASSERT_EQ(rule.items.size(), 1u);
  // Percentages measure the region: 100% ends at 10 + 500 = 510.
  EXPECT_EQ(std::get<LineShape>(rule.items[0].v),
            (LineShape{.x1 = 10, .y1 = 10, .x2 = 510, .y2 = 10, .width = 2, .color = {0, 0, 1}, .opacity = 0.5f}));
  EXPECT_DOUBLE_EQ(rule.height, 11);  // the stroke's lower half
  // The box covers only the end points, so a horizontal line has height 0 even though its stroke
  // takes space.
  EXPECT_EQ(rule.boxes[0].border, (BoxRect{10, 10, 500, 0}));
  EXPECT_EQ(rule.boxes[0].id, "rule");
  EXPECT_FALSE(rule.geometry);

  const Atom twice = f.ctx.line_atom(items[1].get<model::LineItem>(), page);
  // A double line becomes two strokes, each a third of the total width of 3.
  ASSERT_EQ(twice.items.size(), 2u);
  EXPECT_DOUBLE_EQ(std::get<LineShape>(twice.items[0].v).width, 1);
  EXPECT_DOUBLE_EQ(twice.height, 30);  // a vertical stroke reaches no lower than its end

  // Width and opacity out of range fall back to 1 each and are reported, but the line is still
  // drawn.
  const Atom fallback = f.ctx.line_atom(items[2].get<model::LineItem>(), page);
  const auto& l = std::get<LineShape>(fallback.items[0].v);
  EXPECT_DOUBLE_EQ(l.width, 1);
  EXPECT_EQ(l.opacity, 1.0f);
  EXPECT_EQ(l.dash, (layout_tree::Dash{3, 3}));
  EXPECT_EQ(texts(f.ctx.diagnostics),
            (std::vector<std::string>{"invalid_line_width: line width 2000 is not within 0..=1000pt; using 1",
                                      "invalid_opacity: opacity 2 is not within 0..=1; drawing opaque"}));
}

TEST(LineAtom, AnAnchoredEndQueuesTheLine) {
  Fixture f({.template_yaml = body(R"(      - type: line
        id: tie
        from: {x: 0, y: 0}
        to: {item: total, edge: right}
        style: {style: double}
)")});
  // The layout path is set by hand because the builder is called directly. The queued anchor keeps
  // it joined with a dot, so that later faults can name the item.
  f.ctx.path = {"sections.body", "items[0]"};
  const Atom atom = f.ctx.line_atom(first<model::LineItem>(f), page);
  // A queued line takes no space and leaves no box in the flow; both its shape and its box come
  // later, when the anchors are drained.
  EXPECT_TRUE(atom.items.empty() && atom.boxes.empty() && atom.height == 0 && !atom.geometry);
  ASSERT_EQ(f.ctx.anchors.size(), 1u);
  const auto& queued = f.ctx.anchors[0];
  EXPECT_EQ(queued.id, "tie");
  EXPECT_EQ(queued.path, "sections.body.items[0]");
  const auto& line = std::get<PendingLine>(queued.kind);
  // The double style is kept as a flag, since the two strokes cannot be placed before both ends
  // are known.
  EXPECT_TRUE(line.double_);
  EXPECT_DOUBLE_EQ(line.width, 1);
  EXPECT_EQ(std::get<AnchoredEnd>(line.to.v).target, "total");
}

// A 50 by 50 image meets a 200 by 100 box at (10, 20). Contain scales by 2 and centres: x = 10 +
// (200 - 100) / 2 = 60. Cover scales by 4, so y = 20 + (100 - 200) / 2 = -30. None keeps the size
// and is marked as clipped even though it fits here.
TEST(ImageFit, EachModeCentredInTheContentBox) {
  const BoxRect box{10, 20, 200, 100};
  const struct {
    model::ImageFit fit;
    bool svg;
    BoxRect rect;
    bool clipped;
  } cases[] = {
      {model::ImageFit::contain, false, {60, 20, 100, 100}, false},
      {model::ImageFit::contain, true, {60, 20, 100, 100}, true},
      {model::ImageFit::cover, false, {10, -30, 200, 200}, true},
      {model::ImageFit::stretch, false, {10, 20, 200, 100}, false},
      {model::ImageFit::none, false, {85, 45, 50, 50}, true},
  };
  for (const auto& c : cases) {
    const auto got = fit_image(c.fit, box, 50, 50, c.svg);
    ASSERT_TRUE(got) << static_cast<int>(c.fit);
    EXPECT_EQ(got->rect, c.rect) << static_cast<int>(c.fit);
    EXPECT_EQ(got->clipped, c.clipped) << static_cast<int>(c.fit);
  }
  // A side of zero, in the box or in the image, gives no result, since no scale can be computed
  // from it.
  EXPECT_FALSE(fit_image(model::ImageFit::contain, {0, 0, 0, 10}, 50, 50, false));
  EXPECT_FALSE(fit_image(model::ImageFit::cover, box, 0, 50, false));
}

// The key must equal the one later passed to image_atom_keyed, prefix included. Calling build on
// an rvalue uses up the builder.
image::AssetStore one_image(std::string key, image::AssetKind kind) {
  image::AssetStore::Builder b;
  b.add(std::move(key), std::make_shared<const image::Asset>(image::Asset{std::move(kind)}));
  return std::move(b).build();
}

// Padding lies inside the given size, so the content box is 100 by 40 at (20, 10). Cover scales
// the 40 by 20 image by the larger of 100 / 40 and 40 / 20, giving 100 by 50, and centring puts y
// at 10 + (40 - 50) / 2 = 5.
TEST(ImageAtom, FitsTheAssetWithTheItemsOpacityAndLink) {
  Fixture f({.template_yaml = body(R"(      - type: image
        src: logo.png
        fit: cover
        box: {w: 120, h: 60, padding: 10}
        style: {opacity: 0.5, backgroundColor: "#ffffff"}
        link: {url: "https://example.com"}
)"),
             .assets = one_image("file:logo.png", image::RasterAsset{nullptr, 40, 20, image::RasterFormat::png})});
  const auto atom = f.ctx.image_atom_keyed(first<model::ImageItem>(f), page, "file:logo.png");
  ASSERT_TRUE(atom);
  EXPECT_TRUE(f.ctx.diagnostics.items.empty());
  // The background comes first, so it lies under the clipped image.
  ASSERT_EQ(atom->items.size(), 2u);
  const auto& clip = std::get<ClipShape>(atom->items[1].v);
  EXPECT_EQ((BoxRect{clip.x, clip.y, clip.w, clip.h}), (BoxRect{20, 10, 100, 40}));
  ASSERT_EQ(clip.items.size(), 1u);
  EXPECT_EQ(std::get<ImageShape>(clip.items[0].v), (ImageShape{.asset_id = "file:logo.png",
                                                               .x = 20,
                                                               .y = 5,
                                                               .w = 100,
                                                               .h = 50,
                                                               .opacity = 0.5f,
                                                               .link = "https://example.com"}));
  EXPECT_TRUE(atom->boxes[0].linked);
}

TEST(ImageAtom, SkipsWithoutASizeOrAnAsset) {
  Fixture f({.template_yaml = body(R"(      - type: image
        src: a.svg
        box: {w: 10, h: 10}
      - type: image
        src: a.svg
        box: {w: 10}
)"),
             .assets = one_image("file:a.svg", image::SvgAsset{{}, 20, 10})});
  const auto& items = f.template_.sections.body.items();
  const auto drawn = f.ctx.image_atom_keyed(items[0].get<model::ImageItem>(), page, "file:a.svg");
  ASSERT_TRUE(drawn);
  // An SVG is always clipped to its content box.
  EXPECT_EQ(drawn->items[0].kind(), layout_tree::ItemKind::clip);
  EXPECT_FALSE(f.ctx.image_atom_keyed(items[0].get<model::ImageItem>(), page, "file:other.svg"));
  // The asset exists for this call, so only the missing height can cause the skip.
  EXPECT_FALSE(f.ctx.image_atom_keyed(items[1].get<model::ImageItem>(), page, "file:a.svg"));
  EXPECT_EQ(texts(f.ctx.diagnostics),
            (std::vector<std::string>{"missing_asset: image asset `file:other.svg` was not loaded; item skipped",
                                      "image_missing_size: image items need a positive box.w and box.h; item skipped"}));
}

// The given data outranks the checked attribute: the second box says checked but its data is
// false, so it gets a frame and no tick.
TEST(Marks, ACheckboxSizesItselfFromTheFontAndTicksByItsData) {
  Fixture f({.template_yaml = body(R"(      - type: checkbox
        checked: true
      - type: checkbox
        checked: true
        data: {key: agreed}
        box: {w: 20, h: 10}
        style: {borderWidth: {top: 2}, borderRadius: 3}
      - type: checkbox
        box: {w: 0}
)"),
             .params_json = R"({"agreed": false})"});
  const auto& items = f.template_.sections.body.items();
  const auto own = f.ctx.checkbox_atom(items[0].get<model::CheckboxItem>(), page);
  ASSERT_TRUE(own);
  // Without faces, 0.72 of the font size; the default 1 pt outline.
  EXPECT_DOUBLE_EQ(own->height, 7.2);
  ASSERT_EQ(own->items.size(), 2u);
  const auto& frame = std::get<RectShape>(own->items[0].v);
  // The 1 pt outline is centred on the frame, which therefore moves in by half a point on each
  // side: 10 + 0.5 = 10.5 and 7.2 - 1 = 6.2.
  EXPECT_DOUBLE_EQ(frame.x, 10.5);
  EXPECT_DOUBLE_EQ(frame.w, 6.2);
  EXPECT_EQ(frame.stroke, (Color{0, 0, 0}));
  EXPECT_DOUBLE_EQ(frame.stroke_width, 1);
  EXPECT_FALSE(frame.fill);
  EXPECT_EQ(own->items[1].kind(), layout_tree::ItemKind::path);
  EXPECT_TRUE(f.ctx.diagnostics.items.empty());

  const auto bound = f.ctx.checkbox_atom(items[1].get<model::CheckboxItem>(), page);
  ASSERT_TRUE(bound);
  ASSERT_EQ(bound->items.size(), 1u);  // data decides: no tick
  EXPECT_DOUBLE_EQ(std::get<RectShape>(bound->items[0].v).stroke_width, 2);
  // An explicit width of 0 is refused and not replaced by the size taken from the font.
  EXPECT_FALSE(f.ctx.checkbox_atom(items[2].get<model::CheckboxItem>(), page));
  EXPECT_EQ(
      texts(f.ctx.diagnostics),
      (std::vector<std::string>{
          "shape_border_sides_ignored: a checkbox draws a uniform border; per-side values reduce to the top side",
          "border_radius_ignored: borderRadius has no effect on a checkbox; drawing square corners",
          "mark_missing_size: ellipse/checkbox items need a positive box.w and box.h; item skipped"}));
}

TEST(Marks, AnEllipseKeepsItsBoxWhenNotDrawnAndAnAnchoredOneIsQueued) {
  Fixture f({.template_yaml = body(R"(      - type: ellipse
        box: {w: 40, h: 20}
        style: {backgroundColor: "#00ff00"}
      - type: ellipse
        box: {w: 40, h: 20}
        data: {key: chosen}
      - type: ellipse
        box: {}
      - type: ellipse
        anchor: total
        box: {w: 30}
        data: {key: chosen}
)"),
             .params_json = R"({"chosen": false})"});
  const auto& items = f.template_.sections.body.items();
  const auto drawn = f.ctx.ellipse_atom(items[0].get<model::EllipseItem>(), page);
  ASSERT_TRUE(drawn);
  ASSERT_EQ(drawn->items.size(), 1u);
  const auto& oval = std::get<PathShape>(drawn->items[0].v);
  EXPECT_EQ(oval.fill, (Color{0, 1, 0}));
  EXPECT_DOUBLE_EQ(oval.stroke_width, 1);
  // The path starts at the rightmost point. The box ends at 10 + 40 = 50, and half of the 1 pt
  // stroke brings that to 49.5, at mid height 10.
  EXPECT_EQ(oval.cmds.front(), image::PathCmd(image::MoveTo{49.5, 10}));

  const auto hidden = f.ctx.ellipse_atom(items[1].get<model::EllipseItem>(), page);
  ASSERT_TRUE(hidden);
  EXPECT_TRUE(hidden->items.empty());
  // An ellipse switched off by its data keeps its height, so the items after it do not move when
  // the data changes.
  EXPECT_DOUBLE_EQ(hidden->height, 20);
  EXPECT_FALSE(f.ctx.ellipse_atom(items[2].get<model::EllipseItem>(), page));

  const auto queued = f.ctx.ellipse_atom(items[3].get<model::EllipseItem>(), page);
  // A queued ellipse returns an atom, though an empty one, which sets it apart from the skipped
  // ellipse above that returns none.
  ASSERT_TRUE(queued);
  EXPECT_TRUE(queued->boxes.empty());
  ASSERT_EQ(f.ctx.anchors.size(), 1u);
  const auto& e = std::get<PendingEllipse>(f.ctx.anchors[0].kind);
  EXPECT_EQ(e.w, 30.0);
  // The height stays unset, so it can be taken from the target when the anchor is resolved; the
  // data's false travels along in drawn.
  EXPECT_FALSE(e.h);
  EXPECT_FALSE(e.drawn);
  EXPECT_EQ(e.target, "total");
}

}  // namespace
}  // namespace vornask::layout
