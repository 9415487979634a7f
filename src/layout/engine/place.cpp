/*
 * Moves laid-out content and builds the box entries that describe where it went. Every move ends
 * in one recursive visitor, move, which knows which coordinates each shape holds; translate and
 * translate_x apply it to copies, the margin functions to an atom they own. An atom's items and
 * boxes must move together, or the box entries would no longer match what is drawn.
 */
#include "layout/engine/place.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vornask::layout {
namespace {

using namespace layout_tree;

void move_point(double& x, double& y, double dx, double dy) {
  x += dx;
  y += dy;
}

// The branches name the shapes whose coordinates lie in lines, end points or path commands. Any
// other shape must have x and y members, so a new kind without them fails to compile until it gets
// a branch.
void move(LayoutItem& item, double dx, double dy) {
  std::visit(
      [&](auto& shape) {
        using T = std::decay_t<decltype(shape)>;
        if constexpr (std::is_same_v<T, TextBlock>) {
          for (TextLine& line : shape.lines) {
            move_point(line.x, line.y, dx, dy);
            // In vertical text a run's x runs down its column.
            if (!shape.style->vertical) {
              for (TextRun& run : line.runs) run.x += dx;
            }
          }
        } else if constexpr (std::is_same_v<T, LineShape>) {
          move_point(shape.x1, shape.y1, dx, dy);
          move_point(shape.x2, shape.y2, dx, dy);
        } else if constexpr (std::is_same_v<T, PathShape>) {
          for (image::PathCmd& cmd : shape.cmds) {
            std::visit(
                [&](auto& c) {
                  using C = std::decay_t<decltype(c)>;
                  // A curve has two control points besides its end point; moving only the end
                  // would bend it. Close holds no point and is skipped.
                  if constexpr (std::is_same_v<C, image::CurveTo>) {
                    move_point(c.x1, c.y1, dx, dy);
                    move_point(c.x2, c.y2, dx, dy);
                    move_point(c.x, c.y, dx, dy);
                  } else if constexpr (!std::is_same_v<C, image::Close>) {
                    move_point(c.x, c.y, dx, dy);
                  }
                },
                cmd);
          }
        } else {
          move_point(shape.x, shape.y, dx, dy);
          if constexpr (std::is_same_v<T, ClipShape>) {
            // The contents of a clip are not relative to its rectangle, so they get the same move
            // as the clip itself.
            for (LayoutItem& inner : shape.items) move(inner, dx, dy);
          }
        }
      },
      item.v);
}

}  // namespace

void move_items(std::span<LayoutItem> items, double dx, double dy) {
  for (LayoutItem& item : items) move(item, dx, dy);
}

namespace {

std::vector<LayoutItem> moved(std::span<const LayoutItem> items, double dx, double dy) {
  std::vector<LayoutItem> out(items.begin(), items.end());
  move_items(out, dx, dy);
  return out;
}

}  // namespace

std::vector<LayoutItem> translate(std::span<const LayoutItem> items, double dy) { return moved(items, 0, dy); }
std::vector<LayoutItem> translate_x(std::span<const LayoutItem> items, double dx) { return moved(items, dx, 0); }

// Negative margins are allowed: with top -5, height 10 and bottom -8 the sum is -3, so the height
// becomes 0 while the items still move up by 5.
Atom with_vertical_margin(Atom atom, double top, double bottom) {
  if (top == 0 && bottom == 0) return atom;
  move_items(atom.items, 0, top);
  for (PlacedBox& b : atom.boxes) b.shift(0, top);
  const double h = top + atom.height + bottom;
  atom.height = std::isnan(h) ? 0 : std::max(0.0, h);
  return atom;
}

Atom h_auto_margin(Atom atom, const Region& region) {
  if (!atom.geometry || !atom.geometry->w || !atom.geometry->auto_left) return atom;
  ResolvedBox& g = *atom.geometry;
  // Free space is what remains right of the box and its right margin. In a region at x 10 and 200
  // wide, a box at x 10 with width 80 and no right margin leaves 120: it moves by 120, or by 60
  // when both sides are auto. A box wider than the region stays where it is.
  double dx = std::max(0.0, region.width - (g.x - region.x + *g.w + g.margin.right));
  if (g.auto_right) dx /= 2;
  if (!(dx > 0)) return atom;
  move_items(atom.items, dx, 0);
  for (PlacedBox& b : atom.boxes) b.shift(dx, 0);
  g.x += dx;
  return atom;
}

// The entry starts at y 0 because the item's place on the page is not yet known; later shifts
// bring it down. Insets larger than the box give a content size of 0 rather than a negative one:
// width 100 with insets 60 and 50 yields 0.
PlacedBox placed_box(std::string path, std::optional<std::string> id, const ResolvedBox& box, double width,
                     double height) {
  const auto& in = box.insets;
  return PlacedBox{.path = std::move(path),
                   .id = std::move(id),
                   .border = {box.x, 0, width, height},
                   .content = {box.x + in.left, in.top, std::max(0.0, width - in.left - in.right),
                               std::max(0.0, height - in.top - in.bottom)}};
}

// The ends may come in any order; a horizontal or vertical line gives a rectangle with zero height
// or width.
PlacedBox line_placed_box(std::string path, std::optional<std::string> id, double x1, double y1, double x2,
                          double y2) {
  const BoxRect r{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
  return PlacedBox{.path = std::move(path), .id = std::move(id), .border = r, .content = r};
}

PlacedBox placed_box_rect(std::string path, std::optional<std::string> id, double x, double y, double w, double h) {
  return PlacedBox{.path = std::move(path), .id = std::move(id), .border = {x, y, w, h}, .content = {x, y, w, h}};
}

// The form of the `box` member is tested at compile time, so each kind gets its own branch.
// Callers must handle nullptr, which covers kinds without a box as well as an unwritten one.
const geometry::OptBox* box_of(const model::Item& item) {
  return item.visit([](const auto& r) -> const geometry::OptBox* {
    if constexpr (requires { r.box.get(); }) {
      return r.box.get();
    } else if constexpr (requires { *r.box; }) {
      return &*r.box;
    } else {
      return nullptr;
    }
  });
}

}  // namespace vornask::layout
