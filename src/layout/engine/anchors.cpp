// Anchored lines and ellipses: queued where they are met, drawn once every
// page is finished, on the page their target landed on.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "layout/box/shapes.hpp"
#include "layout/engine/anchor_index.hpp"
#include "layout/engine/place.hpp"
#include "layout_box/resolve.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using layout_tree::BoxRect;

// A line end in page coordinates, after its anchor has been looked up.
struct LandedPoint {
  double x = 0, y = 0;
  std::optional<std::size_t> page{};  // none for a fixed point
};

// The result for one queued item, held apart from the pages until the whole queue is resolved.
struct AnchorDrawing {
  std::size_t page = 0;
  std::vector<LayoutItem> items{};
  PlacedBox box{};
};

// Turns one pending item at a time into a drawing without touching the pages; its only side effect
// is the diagnostics it reports. The context, index and region are held by reference and must
// outlive it.
class AnchorResolver {
 public:
  AnchorResolver(Ctx& ctx, const TargetIndex& index, const Region& region, double top_margin)
      : ctx_(ctx), index_(index), region_(region), top_margin_(top_margin) {}

  std::optional<AnchorDrawing> resolve(const PendingAnchor& pending) {
    if (const auto* line = std::get_if<PendingLine>(&pending.kind)) return resolve_line(pending, *line);
    return resolve_ellipse(pending, std::get<PendingEllipse>(pending.kind));
  }

 private:
  void fault(DiagnosticCode code, std::string_view target) {
    ctx_.diagnostics.push(Diagnostic::new_(code).arg("item", target));
  }

  // The target's entry on the pending item's page; nothing (after a warning
  // for an unknown id) when there is none.
  std::optional<TargetIndex::Found> target(const PendingAnchor& pending, std::string_view id) {
    // Items of a band carry a page, and the search is then limited to it. An id that exists on
    // other pages but not on this one is passed over silently, so a band repeated on many pages
    // does not warn on each.
    const auto found = index_.lookup(id, pending.page);
    if (const auto* miss = std::get_if<TargetIndex::Miss>(&found)) {
      if (*miss == TargetIndex::Miss::unknown) fault(DiagnosticCode::anchor_unknown_target, id);
      return std::nullopt;
    }
    const auto& hit = std::get<TargetIndex::Found>(found);
    // Several entries with the id on that page give a warning, but the first is still used.
    if (hit.several) fault(DiagnosticCode::anchor_ambiguous_target, id);
    return hit;
  }

  // An anchored end reports the page its target is on; a fixed end has none and follows the other
  // end. An empty result drops the whole line.
  std::optional<LandedPoint> land(const PendingEnd& end, const PendingAnchor& pending) {
    if (const auto* fixed = std::get_if<FixedEnd>(&end.v)) {
      // Measured from the margin box's top-left corner.
      const double x = region_.x + layout_box::resolve_x(fixed->x, region_, ctx_.diagnostics).value_or(0);
      const double y = top_margin_ + layout_box::resolve_y(fixed->y, region_, ctx_.diagnostics).value_or(0);
      return LandedPoint{x, y, std::nullopt};
    }
    const auto& anchored = std::get<AnchoredEnd>(end.v);
    const auto hit = target(pending, anchored.target);
    if (!hit) return std::nullopt;
    const BoxRect& b = hit->entry->border;
    // Starts at the centre, and the edge then replaces one coordinate: for a box at 10, 20 sized
    // 100 by 40, the centre is 60, 40 and the right edge gives 110, 40.
    double x = b.x + b.w / 2, y = b.y + b.h / 2;
    switch (anchored.edge) {
      case geometry::AnchorEdge::top: y = b.y; break;
      case geometry::AnchorEdge::right: x = b.x + b.w; break;
      case geometry::AnchorEdge::bottom: y = b.y + b.h; break;
      case geometry::AnchorEdge::left: x = b.x; break;
      case geometry::AnchorEdge::center: break;
    }
    x += anchored.offset.x;
    y += anchored.offset.y;
    // Checked after the offset is added, since the sum can leave the allowed range even when the
    // target lies within it. The first bad coordinate is reported and ends the search.
    for (const double v : {x, y}) {
      if (!std::isfinite(v) || std::abs(v) > layout_box::max_length) {
        ctx_.diagnostics.push(Diagnostic::new_(DiagnosticCode::length_out_of_range)
                                  .arg("value", v)
                                  .arg("max", layout_box::max_length));
        return std::nullopt;
      }
    }
    return LandedPoint{x, y, hit->page};
  }

  // The ends are landed in order, and a failed first end stops the work, so problems with the
  // second are not reported then.
  std::optional<AnchorDrawing> resolve_line(const PendingAnchor& pending, const PendingLine& line) {
    const auto from = land(line.from, pending);
    if (!from) return std::nullopt;
    const auto to = land(line.to, pending);
    if (!to) return std::nullopt;
    // A line is drawn on one page, so two targets on different pages give a warning and no line.
    if (from->page && to->page && *from->page != *to->page) {
      ctx_.diagnostics.push(Diagnostic::new_(DiagnosticCode::anchor_cross_page));
      return std::nullopt;
    }
    // The page comes from whichever end is anchored, the first one being asked first.
    AnchorDrawing out{.page = from->page.value_or(to->page.value_or(0))};
    const layout_tree::LineShape shape{.x1 = from->x,
                                       .y1 = from->y,
                                       .x2 = to->x,
                                       .y2 = to->y,
                                       .width = line.width,
                                       .color = line.color,
                                       .opacity = line.opacity,
                                       .dash = line.dash};
    if (line.double_) {
      for (const auto& half : double_lines(shape)) out.items.emplace_back(half);
    } else {
      out.items.emplace_back(shape);
    }
    out.box = line_placed_box(pending.path, pending.id, from->x, from->y, to->x, to->y);
    return out;
  }

  std::optional<AnchorDrawing> resolve_ellipse(const PendingAnchor& pending, const PendingEllipse& mark) {
    const auto hit = target(pending, mark.target);
    if (!hit) return std::nullopt;
    const BoxRect band = glyph_band(*hit->entry);
    // 0.4 of the band's height of room on every side.
    const double w = mark.w.value_or(band.w + 0.8 * band.h);
    const double h = mark.h.value_or(1.8 * band.h);
    // Centred on the band, also when the mark gives its own size. A band of 50 by 10 without given
    // sizes makes an ellipse of 58 by 18, starting 4 to the left of the band and 4 above it.
    const BoxRect rect{band.x + (band.w - w) / 2, band.y + (band.h - h) / 2, w, h};
    AnchorDrawing out{.page = hit->page};
    // A mark that is not drawn still gets its box entry, just no path.
    if (mark.drawn) {
      out.items.emplace_back(layout_tree::PathShape{.cmds = ellipse_cmds(rect),
                                                    .stroke = mark.stroke,
                                                    .stroke_width = mark.stroke_width,
                                                    .fill = mark.fill,
                                                    .opacity = mark.opacity});
    }
    out.box = placed_box_rect(pending.path, pending.id, rect.x, rect.y, rect.w, rect.h);
    return out;
  }

  Ctx& ctx_;
  const TargetIndex& index_;
  const Region& region_;
  double top_margin_;
};

// The least and greatest of values, ignoring those that are not numbers
// while any is.
struct Extent {
  // NaN stands for "nothing yet": fmin and fmax return the other operand when one is NaN, so the
  // first number added replaces it.
  double lo = std::numeric_limits<double>::quiet_NaN(), hi = std::numeric_limits<double>::quiet_NaN();
  void add(double from, double to) {
    lo = std::fmin(lo, from);
    hi = std::fmax(hi, to);
  }
};

}  // namespace

TargetIndex TargetIndex::build(std::span<const PageBuild> pages) {
  TargetIndex out;
  out.pages_ = pages;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const auto& boxes = pages[p].boxes;
    for (std::size_t e = 0; e < boxes.size(); ++e) {
      if (!boxes[e].id) continue;
      auto& on = out.ids_[*boxes[e].id];
      // Pages are visited in ascending order, so a repeat on the same page can only be the last
      // element. The same order keeps each list sorted, which the binary search in lookup relies
      // on.
      if (!on.empty() && on.back().page == p) {
        on.back().several = true;
      } else {
        on.push_back({p, e, false});
      }
    }
  }
  return out;
}

std::variant<TargetIndex::Found, TargetIndex::Miss> TargetIndex::lookup(std::string_view id,
                                                                        std::optional<std::size_t> page) const {
  // The transparent hash and comparison let the string_view be looked up without building a
  // string.
  const auto it = ids_.find(id);
  if (it == ids_.end()) return Miss::unknown;
  const auto& on = it->second;
  // Without a page the first element is the answer. A list is created together with its first
  // element, so it is never empty.
  auto at = on.begin();
  if (page) {
    at = std::lower_bound(on.begin(), on.end(), *page, [](const OnPage& o, std::size_t p) { return o.page < p; });
    if (at == on.end() || at->page != *page) return Miss::not_on_page;
  }
  return Found{at->page, &pages_[at->page].boxes[at->entry], at->several};
}

// The union of all lines or columns. Entries without text, or with an empty list of lines or
// columns, fall back to the border box.
BoxRect glyph_band(const PlacedBox& entry) {
  if (!entry.text) return entry.border;
  Extent across, down;
  if (const auto* lines = std::get_if<std::vector<layout_tree::LineMetric>>(&*entry.text)) {
    if (lines->empty()) return entry.border;
    for (const auto& l : *lines) {
      across.add(l.x, l.x + l.width);
      down.add(l.em_top, l.em_bottom);
    }
  } else {
    const auto& columns = std::get<std::vector<layout_tree::ColumnMetric>>(*entry.text);
    if (columns.empty()) return entry.border;
    for (const auto& c : columns) {
      across.add(c.em_left, c.em_right);
      down.add(c.y, c.y + c.height);
    }
  }
  return {across.lo, down.lo, across.hi - across.lo, down.hi - down.lo};
}

Atom Ctx::defer(PendingKind kind, std::optional<std::string> id) {
  // The path is taken now because it depends on the items being entered at this moment. The page
  // stays unset here, and layout_band fills it in for items of a band.
  anchors.push_back(PendingAnchor{.kind = std::move(kind), .path = item_path(), .id = std::move(id)});
  return Atom{};
}

// Works in two passes, resolving the whole queue first and adding to the pages afterwards. The
// index points into the page boxes, and a push_back there could leave its pointers dangling, so it
// goes out of scope before the second pass.
void Ctx::drain_anchors(std::vector<PageBuild>& pages, const Region& page_region, double top_margin) {
  // Moving leaves the member in an unspecified state, so it is cleared to be a usable empty queue.
  std::vector<PendingAnchor> queue = std::move(anchors);
  anchors.clear();
  if (queue.empty()) return;
  std::vector<std::optional<AnchorDrawing>> drawn;
  drawn.reserve(queue.size());
  {
    // Resolved against the pages as they were before any anchored item was
    // added, so no anchored item is another's target.
    const TargetIndex index = TargetIndex::build(pages);
    AnchorResolver resolver(*this, index, page_region, top_margin);
    for (const PendingAnchor& pending : queue) {
      // Remembers how many diagnostics there were, so that the pending item's path goes to those
      // added by resolving it.
      const std::size_t mark = diagnostics.items.size();
      drawn.push_back(resolver.resolve(pending));
      if (!pending.path.empty()) diagnostics.set_missing_paths(mark, pending.path);
    }
  }
  // Results are added in queue order, so items queued later are drawn later on their page.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (!drawn[i] || drawn[i]->page >= pages.size()) continue;
    PageBuild& page = pages[drawn[i]->page];
    PlacedBox box = std::move(drawn[i]->box);
    // A blank item keeps a hidden box entry while its shapes are dropped.
    if (queue[i].blank) {
      box.hidden = true;
    } else {
      std::move(drawn[i]->items.begin(), drawn[i]->items.end(), std::back_inserter(page.items));
    }
    page.boxes.push_back(std::move(box));
  }
}

}  // namespace vornask::layout
