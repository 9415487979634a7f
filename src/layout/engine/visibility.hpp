// Whether an item is shown, blanked or collapsed, the predicate behind it
// (shared with marks and table row conditions), and the blanking of what a
// blank item produced.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "layout/engine/ctx.hpp"
#include "model/predicate.hpp"
#include "parse/params.hpp"

namespace vornask::layout {

// The value found at a predicate's key (null when there is none) against
// its optional literal.
PredicateOutcome eval_predicate(const parse::Value* value, const model::EqualsValue* equals);

// What a blank item may change, taken before it is laid out: the counts of
// the last page of a list of pages (items are only ever appended to the last
// page, or to pages started after it) and of the pending anchors.
struct BlankMark {
  std::size_t page = 0;  // index of the last page at the mark
  std::size_t items = 0, boxes = 0;
  std::size_t anchors = 0;
};

BlankMark draw_mark(std::span<const PageBuild> pages, std::size_t anchors);

// Everything produced since the mark drawn no more: its anchors flagged
// blank, its layout items removed, its box-index entries kept hidden and not
// linked.
void blank_since(std::span<PageBuild> pages, const BlankMark& mark, std::span<PendingAnchor> anchors);

// Flags the anchors from `start` on as blank.
void stamp_anchors(std::span<PendingAnchor> anchors, std::size_t start);

// With `blank` set: the atom without layout items, its entries hidden and
// not linked, its height and geometry kept. Otherwise the atom unchanged.
Atom blank_if(Atom atom, bool blank);

// Hides the entries from `start` on (hidden, not linked).
void hide_boxes(std::vector<PlacedBox>& boxes, std::size_t start);

}  // namespace vornask::layout
