// The children of a box: how each is laid out, measured and moved into
// place. Flex and grid layout (flex_layout.cpp, grid_layout.cpp) share these
// steps with the container itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "layout/engine/ctx.hpp"

namespace vornask::layout {

// How far a child may reach past the content box before it is reported.
inline constexpr double overhang_tolerance = 0.05;
// Sizes closer than this are one size: no re-layout for the difference.
inline constexpr double same_size = 1e-9;

// Containers nest at most this deep.
inline constexpr std::uint32_t max_container_depth = 32;

// One child of a box that takes part in its flex or grid layout.
struct BoxChild {
  const model::Item* item = nullptr;
  std::size_t index = 0;  // in the box's item list, for its path
  bool blank = false;
  const geometry::OptBox* box = nullptr;
  // The child's box resolved against the box's content region without
  // reporting anything (the child reports when it lays itself out): its
  // explicit sizes, bounds and margins.
  ResolvedBox probe{};
  // Whether a height can be imposed on it (a stretched or grown child).
  bool sizable = false;
};

// A child's atom with where it goes.
struct PlacedChild {
  std::size_t index = 0;
  Atom atom{};
  double dx = 0, dy = 0;
};

// One layout of a child: its path segment, its kind's builder, and for a
// blank child the drawables dropped and the entries and anchors kept hidden.
// A given height replaces the child's own `box.h` (stretch and grow).
std::optional<Atom> lay_child(Ctx& ctx, const BoxChild& child, const Region& region, std::uint32_t depth,
                              std::optional<double> height = std::nullopt);

// A child laid out in a trial, its diagnostics and anchored items held back:
// committed when this layout is kept, dropped when it is done again.
struct Trial {
  std::optional<Atom> atom{};
  std::vector<diagnostics::Diagnostic> found{};
  std::vector<PendingAnchor> queued{};
  bool held = false;  // not yet committed
};
Trial trial_child(Ctx& ctx, const BoxChild& child, const Region& region, std::uint32_t depth);
std::optional<Atom> commit(Ctx& ctx, Trial& trial);

// Spends one re-layout of a child from the request's budget; false (and the
// budget marked exhausted) when none is left.
bool spend_reflow(Ctx& ctx);

// Runs `f` with the child's path segment open, so what it reports carries
// the child's path.
template <class F>
decltype(auto) at_child(Ctx& ctx, std::size_t index, F&& f) {
  const std::size_t mark = ctx.enter_item("items[" + std::to_string(index) + "]");
  struct Leave {
    Ctx& ctx;
    std::size_t mark;
    ~Leave() { ctx.leave_item(mark); }
  } leave{ctx, mark};
  return f();
}

// The width a child measured in a trial draws: from its left edge to the
// right end of its text lines and of the boxes inside it that do not just
// fill the region, plus its own right inset.
double content_width(const Atom& atom, const Region& region);

// The border-box size of a laid-out child without its margins.
double border_height(const Atom& atom);

// The baseline of the first line of text in a child, from its top.
std::optional<double> first_baseline(const Atom& atom);

// The flow children laid out as a flex line or a grid; each gives its
// children in place and the content height they take.
double flex_children(Ctx& ctx, std::span<BoxChild> children, const geometry::OptBox* box, const Region& region,
                     std::uint32_t depth, bool clip, std::vector<PlacedChild>& out);
double grid_children(Ctx& ctx, std::span<BoxChild> children, const geometry::OptBox& box, const Region& region,
                     std::uint32_t depth, bool clip, std::vector<PlacedChild>& out);

// A container laid out at a nesting depth, its border-box height imposed
// when given.
std::optional<Atom> container_layout(Ctx& ctx, const model::ContainerItem& item, const Region& region,
                                     std::uint32_t depth, std::optional<double> height);

}  // namespace vornask::layout
