/*
 * Sizes the children of one line on the main axis and turns leftover space into offsets.
 * `flex_sizes` clamps the bases, chooses growing or shrinking once from the sign of the space
 * left, freezes the children that cannot take part and lets `distribute` move the others. Its
 * `free` is in the form `justify` takes, where a negative or infinite value yields no offsets.
 * `align_offset` stands apart and works on one child across the line.
 */
#include "layout_box/flex.hpp"

#include <algorithm>
#include <cmath>

namespace vornask::layout_box {
namespace {

// The minimum is applied last, so it wins over a smaller maximum: 50 with min 30 and max 20 gives
// 30.
double clamp_size(double v, double min, double max) { return std::max(std::min(v, max), min); }

// Needs one size per child. The empty case is split off because `size() - 1` is unsigned and would
// wrap.
double outer_of(std::span<const FlexChild> children, const std::vector<double>& sizes, double gap) {
  double total = children.empty() ? 0 : gap * static_cast<double>(children.size() - 1);
  for (std::size_t i = 0; i < children.size(); ++i) total += sizes[i] + children[i].margins;
  return total;
}

// Spreads `available - outer` over the children that are not frozen, by
// weight, none past its bound (the maximum when growing, the minimum when
// shrinking). A child that would pass its bound is held there and the rest
// is spread again, so each round freezes one child at least.
void distribute(std::span<const FlexChild> children, std::vector<double>& sizes, std::vector<bool>& frozen,
                double available, double gap, bool grow) {
  const std::size_t n = children.size();
  // At most n rounds freeze a child, and one more spreads the rest. Two children of 20 with grow 1
  // in 100, the first with max 30: both aim at 50, the first is held at 30, then the second takes
  // the remaining 50 and ends at 70.
  for (std::size_t round = 0; round <= n; ++round) {
    const double free = available - outer_of(children, sizes, gap);
    if (grow ? !(free > 0) : !(free < 0)) return;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!frozen[i]) sum += grow ? children[i].grow : children[i].basis;
    }
    // The sum is 0 once all children are frozen; stopping here avoids dividing by it.
    if (!(sum > 0) || !std::isfinite(sum)) return;
    bool held = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (frozen[i]) continue;
      const double weight = grow ? children[i].grow : children[i].basis;
      const double target = sizes[i] + free * (weight / sum);
      const double bound = grow ? children[i].max : children[i].min;
      // Only held children change in this pass. The others keep their starting size, so the next
      // round shares the recomputed space from the same base.
      if (grow ? target > bound : target < bound) {
        sizes[i] = bound;
        frozen[i] = true;
        held = true;
      }
    }
    if (held) continue;
    for (std::size_t i = 0; i < n; ++i) {
      if (frozen[i]) continue;
      const double weight = grow ? children[i].grow : children[i].basis;
      sizes[i] += free * (weight / sum);
    }
    return;
  }
}

}  // namespace

FlexSizes flex_sizes(std::span<const FlexChild> children, double available, double gap) {
  FlexSizes out;
  out.sizes.reserve(children.size());
  for (const FlexChild& c : children) out.sizes.push_back(clamp_size(std::max(0.0, c.basis), c.min, c.max));
  // With infinite space the clamped bases stand, and `free` comes out infinite.
  if (std::isfinite(available)) {
    std::vector<bool> frozen(children.size());
    const bool grow = available - outer_of(children, out.sizes, gap) > 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
      // Shrinking weighs by basis: 90 and 30 in 80 lose 30 and 10.
      frozen[i] = children[i].fixed || (grow ? !(children[i].grow > 0) : !(children[i].basis > 0));
    }
    distribute(children, out.sizes, frozen, available, gap, grow);
  }
  out.needed = outer_of(children, out.sizes, gap);
  out.free = available - out.needed;
  return out;
}

JustifyOffsets justify(geometry::JustifyContent mode, double free, std::size_t count) {
  using geometry::JustifyContent;
  if (!(free > 0) || !std::isfinite(free) || count == 0) return {};
  const double n = static_cast<double>(count);
  switch (mode) {
    case JustifyContent::start: return {};
    case JustifyContent::center: return {free / 2, 0};
    case JustifyContent::end: return {free, 0};
    // A single child has no gap to widen, and n - 1 would be 0.
    case JustifyContent::space_between: return count > 1 ? JustifyOffsets{0, free / (n - 1)} : JustifyOffsets{};
    // Half a share goes before the first child: 30 over three gives 5, then 10 between.
    case JustifyContent::space_around: return {free / n / 2, free / n};
    case JustifyContent::space_evenly: return {free / (n + 1), free / (n + 1)};
  }
  return {};
}

double align_offset(geometry::AlignItems mode, double extent, double size) {
  // May be negative, unlike in `justify`: a centred child of 30 in 20 starts at -5 and overhangs
  // both sides equally.
  const double free = extent - size;
  if (!std::isfinite(free)) return 0;
  switch (mode) {
    case geometry::AlignItems::center: return free / 2;
    case geometry::AlignItems::end: return free;
    case geometry::AlignItems::stretch:
    case geometry::AlignItems::start:
    case geometry::AlignItems::baseline: return 0;
  }
  return 0;
}

}  // namespace vornask::layout_box
