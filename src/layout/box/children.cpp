/*
 * Lays out the children of a box and joins them into one list of drawables and placed boxes.
 * `layout_box_children` sorts them into those that flow, which go to the grid or flex code, and
 * those placed by their own coordinates; `lay_child` builds each atom through `dispatch`. A layout
 * that may be thrown away goes through `trial_child`, which sets its diagnostics and queued
 * anchors aside until `commit` puts them back. All of this shares the state in `Ctx`, so what a
 * trial adds there must be held back or it would be reported twice.
 */
#include "layout/box/children.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "image/prepare.hpp"
#include "layout/engine/place.hpp"
#include "layout_box/resolve.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using model::ItemKind;

// A copy of a record whose box has the given border-box height.
template <class T>
T with_height(const T& record, double height) {
  // The item itself is left alone, as it may be laid out again with another height. Whatever
  // height it wrote is replaced, and its other box values are kept.
  T copy = record;
  geometry::OptBox box;
  // A rect's box is read without a test; for the other kinds a missing box starts from an empty
  // one.
  if constexpr (std::is_same_v<T, model::RectItem>) {
    box = *copy.box;
  } else if (copy.box) {
    box = *copy.box;
  }
  box.h = geometry::Length::pt(height);
  copy.box = std::move(box);
  return copy;
}

// Without an imposed height the builder gets the item's own record and nothing is copied.
template <class T, class F>
std::optional<Atom> sized(const model::Item& item, std::optional<double> height, F&& build) {
  const T& record = item.get<T>();
  if (!height) return build(record);
  return build(with_height(record, *height));
}

// An imposed height reaches only the kinds `sizable_kind` names; line, table and character grid
// ignore it. The kinds answered with `skipped` must match those in `never_placed`.
std::optional<Atom> dispatch(Ctx& ctx, const model::Item& item, const Region& region, std::uint32_t depth,
                             std::optional<double> height) {
  const auto skipped = [&](DiagnosticCode code) -> std::optional<Atom> {
    ctx.diagnostics.push(Diagnostic::new_(code));
    return std::nullopt;
  };
  switch (item.kind()) {
    case ItemKind::text:
      return sized<model::TextItem>(item, height, [&](const auto& r) { return ctx.text_atom(r, region); });
    case ItemKind::rect:
      return sized<model::RectItem>(item, height, [&](const auto& r) { return ctx.rect_atom(r, region); });
    case ItemKind::line: return ctx.line_atom(item.get<model::LineItem>(), region);
    case ItemKind::table:
      // Tables lay out rows of cells under a scope of their own.
      if (ctx.scope) return skipped(DiagnosticCode::table_in_cell);
      return ctx.guarded_table_atom(item.get<model::TableItem>(), region);
    case ItemKind::page_number: return skipped(DiagnosticCode::page_number_in_container);
    case ItemKind::image: {
      std::optional<image::ElementRef> element;
      if (ctx.scope) element = image::ElementRef{ctx.scope->label_a, ctx.scope->index};
      // Made from the item as written, before any height is imposed, so a resized copy asks for
      // the same image. Inside a scope the element's index is part of what the key is made from.
      const std::string key = image::prepare::asset_key(item.get<model::ImageItem>(), element);
      return sized<model::ImageItem>(item, height,
                                     [&](const auto& r) { return ctx.image_atom_keyed(r, region, key); });
    }
    case ItemKind::container:
      // Takes the height as an argument of its own, and is the one case that goes a level deeper.
      return container_layout(ctx, item.get<model::ContainerItem>(), region, depth + 1, height);
    case ItemKind::repeat: return skipped(DiagnosticCode::repeat_in_container);
    case ItemKind::repeat_flow: return skipped(DiagnosticCode::repeat_flow_in_container);
    case ItemKind::qr_code:
      return sized<model::QrCodeItem>(item, height, [&](const auto& r) { return ctx.qr_atom(r, region); });
    case ItemKind::list:
      return sized<model::ListItem>(item, height, [&](const auto& r) { return ctx.list_atom(r, region); });
    case ItemKind::page_break: return skipped(DiagnosticCode::page_break_in_container);
    case ItemKind::char_grid: return ctx.char_grid_atom(item.get<model::CharGridItem>(), region);
    case ItemKind::ellipse:
      return sized<model::EllipseItem>(item, height, [&](const auto& r) { return ctx.ellipse_atom(r, region); });
    case ItemKind::checkbox:
      return sized<model::CheckboxItem>(item, height, [&](const auto& r) { return ctx.checkbox_atom(r, region); });
  }
  return std::nullopt;
}

// Kinds whose height a box may impose through their own `box.h`.
bool sizable_kind(ItemKind kind) {
  switch (kind) {
    case ItemKind::text:
    case ItemKind::rect:
    case ItemKind::image:
    case ItemKind::container:
    case ItemKind::qr_code:
    case ItemKind::list:
    case ItemKind::ellipse:
    case ItemKind::checkbox: return true;
    default: return false;
  }
}

// Kinds a box skips with a warning: they never take a place in its layout.
bool never_placed(ItemKind kind, bool in_cell) {
  switch (kind) {
    case ItemKind::page_number:
    case ItemKind::repeat:
    case ItemKind::repeat_flow:
    case ItemKind::page_break: return true;
    // A table is refused only inside a cell, the same test `dispatch` makes on `ctx.scope`.
    case ItemKind::table: return in_cell;
    default: return false;
  }
}

// Lines are drawn where their end points say, like a child placed by `x`
// or `y`.
bool absolute(const model::Item& item, const geometry::OptBox* box) {
  return item.kind() == ItemKind::line || (box != nullptr && (box->x || box->y));
}

// Drawables and placed boxes move by the same amount, so the box index keeps matching what is
// painted.
void move_atom(Atom& atom, double dx, double dy) {
  if (dx != 0) {
    move_items(atom.items, dx, 0);
    for (PlacedBox& b : atom.boxes) b.shift(dx, 0);
  }
  if (dy != 0) {
    move_items(atom.items, 0, dy);
    for (PlacedBox& b : atom.boxes) b.shift(0, dy);
  }
}

}  // namespace

std::optional<Atom> lay_child(Ctx& ctx, const BoxChild& child, const Region& region, std::uint32_t depth,
                              std::optional<double> height) {
  return at_child(ctx, child.index, [&] {
    // Remembers how long the queue was, so that only the anchors this child adds are marked blank
    // below.
    const std::size_t anchors = ctx.anchors.size();
    auto atom = dispatch(ctx, *child.item, region, depth, height);
    if (child.blank) {
      for (std::size_t i = anchors; i < ctx.anchors.size(); ++i) ctx.anchors[i].blank = true;
      if (atom) {
        // A blank child loses its drawables but keeps its height and boxes, so it still takes up
        // its room.
        atom->items.clear();
        for (PlacedBox& b : atom->boxes) {
          b.hidden = true;
          b.linked = false;
        }
      }
    }
    return atom;
  });
}

Trial trial_child(Ctx& ctx, const BoxChild& child, const Region& region, std::uint32_t depth) {
  // The mark says where this trial's diagnostics and anchors begin. Both must be copied out before
  // `end_measure` is given the mark.
  const MeasureMark mark = ctx.begin_measure();
  Trial t{.atom = lay_child(ctx, child, region, depth), .held = true};
  const auto& found = ctx.diagnostics.items;
  t.found.assign(found.begin() + static_cast<std::ptrdiff_t>(mark.diagnostics), found.end());
  t.queued.assign(ctx.anchors.begin() + static_cast<std::ptrdiff_t>(mark.anchors), ctx.anchors.end());
  ctx.end_measure(mark);
  return t;
}

std::optional<Atom> commit(Ctx& ctx, Trial& trial) {
  // Clearing `held` makes sure the diagnostics and anchors are handed over once. The atom is moved
  // out in any case, so a trial can give it only once.
  if (trial.held) {
    for (auto& d : trial.found) ctx.diagnostics.push(std::move(d));
    for (auto& a : trial.queued) ctx.anchors.push_back(std::move(a));
    trial.found.clear();
    trial.queued.clear();
    trial.held = false;
  }
  return std::move(trial.atom);
}

bool spend_reflow(Ctx& ctx) {
  // Tested before the decrement, so the budget never goes below 0. A refused request also leaves a
  // flag in `ctx` for later.
  if (ctx.reflow_budget == 0) {
    ctx.budget_exhausted = true;
    return false;
  }
  --ctx.reflow_budget;
  return true;
}

// Finds the width the content needs, border box included, by taking the furthest right edge among
// text lines and inner boxes. A box 200 wide that fills its region, with insets of 5 and a line of
// 60, gives 5 + 60 + 5 = 70.
double content_width(const Atom& atom, const Region& region) {
  if (atom.boxes.empty()) return 0;
  const PlacedBox& own = atom.boxes.front();
  const double left = atom.geometry ? atom.geometry->x : own.border.x;
  const double inset_left = own.content.x - own.border.x;
  const double inset_right = (own.border.x + own.border.w) - (own.content.x + own.content.w);
  // A box that ends at the region's right edge fills the region rather
  // than being that wide.
  const auto sized = [&](const PlacedBox& b) {
    // The small tolerance absorbs rounding, so an edge that only just misses the region's still
    // counts as filling it.
    return std::abs(b.border.x + b.border.w - (region.x + region.width)) > 1e-6;
  };
  const auto lines_of = [](const PlacedBox& b) -> const std::vector<layout_tree::LineMetric>* {
    return b.text ? std::get_if<std::vector<layout_tree::LineMetric>>(&*b.text) : nullptr;
  };
  double inner = left + inset_left;
  for (std::size_t i = 0; i < atom.boxes.size(); ++i) {
    const PlacedBox& b = atom.boxes[i];
    if (const auto* lines = lines_of(b)) {
      // A line's width from the box's content edge: where alignment put
      // the line is no part of what the text needs.
      for (const auto& l : *lines) inner = std::max(inner, b.content.x + l.width);
    } else if (i > 0 && sized(b)) {
      inner = std::max(inner, b.border.x + b.border.w);
    }
  }
  double width = inner - left + inset_right;
  // A first box without text lines that does not fill the region counts at its full border width,
  // even if its contents need less.
  if (lines_of(own) == nullptr && sized(own)) width = std::max(width, own.border.x + own.border.w - left);
  return std::isfinite(width) ? std::max(0.0, width) : 0;
}

// Undoes the margins `boxed_atom` added: a height of 50 with margins of 5 and 10 gives 35. An atom
// without `geometry`, such as a line, is taken at its full height.
double border_height(const Atom& atom) {
  if (!atom.geometry) return atom.height;
  return std::max(0.0, atom.height - atom.geometry->margin.top - atom.geometry->margin.bottom);
}

// Takes the first box, in index order, that has at least one line; boxes without text or with no
// lines are passed over.
std::optional<double> first_baseline(const Atom& atom) {
  for (const PlacedBox& b : atom.boxes) {
    if (!b.text) continue;
    if (const auto* lines = std::get_if<std::vector<layout_tree::LineMetric>>(&*b.text)) {
      if (!lines->empty()) return lines->front().baseline;
    }
  }
  return std::nullopt;
}

// Works in three steps: sort the children by how they are placed, lay out the flow and then the
// placed ones, and join the results in written order. The height is the furthest of the flow's
// extent and the bottoms of the placed children.
Ctx::Children Ctx::layout_box_children(std::span<const model::Item> children, const geometry::OptBox* box,
                                       const Region& region, std::uint32_t depth, bool clip) {
  const std::vector<Visibility> shown = child_visibility(children);
  const bool grid = box != nullptr && box->type == geometry::BoxType::grid;
  std::vector<BoxChild> flow;
  std::vector<BoxChild> placed_at;
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Skipped before anything is resolved, so a collapsed child takes no room and raises no
    // diagnostics here.
    if (shown[i] == Visibility::collapsed) continue;
    const model::Item& item = children[i];
    BoxChild c{.item = &item, .index = i, .blank = shown[i] == Visibility::blank, .box = box_of(item)};
    if (never_placed(item.kind(), scope.has_value())) {
      // Laid out only for the warning that says why it is skipped.
      lay_child(*this, c, region, depth);
      continue;
    }
    // The probe is only a look ahead at the box. Its diagnostics are dropped because laying the
    // child out resolves the box again and reports them then.
    Diagnostics silent;
    c.probe = ResolvedBox::resolve(c.box, region, silent);
    c.sizable = sizable_kind(item.kind());
    if (absolute(item, c.box)) {
      placed_at.push_back(c);
      continue;
    }
    // Only a warning: the child joins the flow all the same.
    if (!grid && c.box != nullptr && (c.box->column_span || c.box->row_span)) {
      at_child(*this, i, [&] { diagnostics.push(Diagnostic::new_(DiagnosticCode::span_outside_grid)); });
    }
    flow.push_back(c);
  }

  std::vector<PlacedChild> out;
  double extent = grid ? grid_children(*this, flow, *box, region, depth, clip, out)
                       : flex_children(*this, flow, box, region, depth, clip, out);
  // Placed children come after the flow and do not push it, but they can make the box taller: one
  // at y = 40 with a height of 30 stretches it to 70.
  for (const BoxChild& c : placed_at) {
    const double y = at_child(*this, c.index, [&] {
      return c.box != nullptr ? resolve_y(c.box->y, region).value_or(0) : 0.0;
    });
    auto atom = lay_child(*this, c, region, depth);
    if (!atom) continue;
    extent = std::max(extent, y + atom->height);
    // The x offset is 0 because the atom was built with its x already resolved against the region;
    // only y is still to be applied.
    out.push_back({c.index, std::move(*atom), 0, y});
  }

  // Paint in the order the children are written.
  std::sort(out.begin(), out.end(), [](const PlacedChild& a, const PlacedChild& b) { return a.index < b.index; });
  Children result;
  for (PlacedChild& p : out) {
    // Each atom is moved before its parts are joined to the rest, since afterwards they could no
    // longer be told apart.
    move_atom(p.atom, p.dx, p.dy);
    std::move(p.atom.items.begin(), p.atom.items.end(), std::back_inserter(result.items));
    std::move(p.atom.boxes.begin(), p.atom.boxes.end(), std::back_inserter(result.boxes));
  }
  // An extent that is not finite becomes 0, so it cannot spread into the parent's layout.
  result.content_height = std::isfinite(extent) ? std::max(0.0, extent) : 0;
  return result;
}

}  // namespace vornask::layout
