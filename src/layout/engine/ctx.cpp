/*
 * Keeps the books of a nested layout: which item is being laid out, what it has raised, and how a
 * trial is taken back. enter_item and leave_item must pair up, the mark from the one tying the
 * diagnostics raised in between to the current path. begin_measure notes only sizes and
 * end_measure cuts the lists back to them, which relies on a trial adding at their ends. WarnOnce
 * keeps its keys in a list beside the set so that it can be cut back the same way.
 */
#include "layout/engine/ctx.hpp"

#include <cmath>
#include <utility>

#include "layout_box/resolve.hpp"

namespace vornask::layout {

bool WarnOnce::first(std::string_view key) {
  if (keys_.contains(key)) return false;
  keys_.emplace(key);
  order_.emplace_back(key);
  return true;
}

bool WarnOnce::contains(std::string_view key) const { return keys_.contains(key); }

void WarnOnce::truncate(std::size_t n) {
  while (order_.size() > n) {
    // The view points into `order_.back()`, so the key has to leave the set before that string is
    // popped.
    keys_.erase(keys_.find(std::string_view(order_.back())));
    order_.pop_back();
  }
}

ComputedStyle root_style(const model::Template& t) {
  ComputedStyle root;
  if (!t.defaults.style) return root;
  root = root.overlaid(*t.defaults.style);
  // `isnormal` turns down zero, subnormal, infinite and NaN sizes; the second test turns down
  // negative ones.
  root.root_font_size = std::isnormal(root.font_size) && root.font_size > 0 ? root.font_size : 10;
  return root;
}

Ctx::Ctx(LayoutInput input, ComputedStyle root) : style(std::move(root)), input(input) {}

std::size_t Ctx::enter_item(std::string segment) {
  path.push_back(std::move(segment));
  return diagnostics.items.size();
}

void Ctx::leave_item(std::size_t mark) {
  if (path.empty()) return;
  // The joined path is spelt only when something was raised inside.
  if (mark < diagnostics.items.size()) diagnostics.set_missing_paths(mark, item_path());
  path.pop_back();
}

std::string Ctx::item_path() const {
  std::size_t length = path.size();
  for (const std::string& segment : path) length += segment.size();
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) out += '.';
    out += path[i];
  }
  return out;
}

MeasureMark Ctx::begin_measure() const {
  return {diagnostics.items.size(), anchors.size(), warned_families.size(), warned_formats.size(),
          warned_row_conditions.size()};
}

void Ctx::end_measure(const MeasureMark& mark) {
  auto& found = diagnostics.items;
  if (found.size() > mark.diagnostics) found.erase(found.begin() + static_cast<std::ptrdiff_t>(mark.diagnostics), found.end());
  if (anchors.size() > mark.anchors) anchors.erase(anchors.begin() + static_cast<std::ptrdiff_t>(mark.anchors), anchors.end());
  warned_families.truncate(mark.families);
  warned_formats.truncate(mark.formats);
  warned_row_conditions.truncate(mark.row_conditions);
}

std::optional<double> Ctx::resolve_y(const std::optional<geometry::Length>& length, const Region& region) {
  return layout_box::resolve_y(length, region, diagnostics);
}

}  // namespace vornask::layout
