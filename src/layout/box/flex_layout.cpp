// Flex layout of a box's children: a column (the default) stacks them, a
// row sets them side by side, growing and shrinking them to its width.
#include <algorithm>
#include <cmath>

#include "layout/box/children.hpp"
#include "layout/engine/place.hpp"
#include "layout_box/flex.hpp"
#include "layout_box/resolve.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using geometry::AlignItems;

// The defaults apply both when the box is absent and when it leaves a key unset.
struct FlexKeys {
  AlignItems align = AlignItems::stretch;
  geometry::JustifyContent justify = geometry::JustifyContent::start;
};

FlexKeys keys_of(const geometry::OptBox* box) {
  if (box == nullptr) return {};
  return {box->align_items.value_or(AlignItems::stretch),
          box->justify_content.value_or(geometry::JustifyContent::start)};
}

// A child's `flexGrow`: finite and not negative, else 0 after a warning.
double grow_of(Ctx& ctx, const BoxChild& c) {
  if (c.box == nullptr || !c.box->flex_grow) return 0;
  const double g = *c.box->flex_grow;
  if (std::isfinite(g) && g >= 0) return g;
  // The warning is pushed inside at_child so that it carries the child's path and not the
  // container's.
  at_child(ctx, c.index, [&] { ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::invalid_flex_grow).arg("value", g)); });
  return 0;
}

// An absent, negative or NaN gap counts as 0.
double positive_gap(std::optional<double> gap) { return gap && *gap > 0 ? *gap : 0; }

double vertical_margins(const Atom& atom) { return atom.height - border_height(atom); }

// The width of a laid-out child's border box: its own entry's.
double drawn_width(const Atom& atom) { return atom.boxes.empty() ? 0 : atom.boxes.front().border.w; }

// A child between its first layout and its placement. `dx` is the shift still owed to the atom;
// `slot` is filled only by flex_row, which needs it to lay the child out again when stretching.
struct Laid {
  BoxChild* child = nullptr;
  Atom atom{};
  double grow = 0;
  double dx = 0;
  Region slot{};
};

// Lays each child out at its natural height, grows the children if the region has a definite
// height with room left, then stacks them from the top. Returns the bottom edge of the last child.
double flex_column(Ctx& ctx, std::span<BoxChild> children, const geometry::OptBox* box, const Region& region,
                   std::uint32_t depth, bool clip, std::vector<PlacedChild>& out) {
  const FlexKeys keys = keys_of(box);
  const double gap = positive_gap(box ? ctx.resolve_y(box->gap, region) : std::nullopt);
  std::vector<Laid> laid;
  for (BoxChild& c : children) {
    const double grow = grow_of(ctx, c);
    // A child that yields no atom is left out altogether, so it takes up no gap either.
    if (auto atom = lay_child(ctx, c, region, depth)) laid.push_back({&c, std::move(*atom), grow});
  }
  // Atom heights include vertical margins: three children of 20 with a gap of 5 use 70. It is a
  // lambda because the total is needed again after the children have grown.
  const auto used = [&] {
    double total = laid.empty() ? 0 : gap * static_cast<double>(laid.size() - 1);
    for (const Laid& l : laid) total += l.atom.height;
    return total;
  };

  // A definite height: free space goes to the children by their factors.
  if (region.height && *region.height - used() > 0) {
    std::vector<layout_box::FlexChild> line;
    for (const Laid& l : laid) {
      const double border = border_height(l.atom);
      line.push_back({.basis = border,
                      .grow = l.grow,
                      .min = l.child->probe.min_h,
                      .max = l.child->probe.max_h,
                      .margins = l.atom.height - border,
                      .fixed = !l.child->sizable || !l.atom.geometry});
    }
    const auto sizes = layout_box::flex_sizes(line, *region.height, gap);
    for (std::size_t i = 0; i < laid.size(); ++i) {
      // The budget is touched only when the size really changes, thanks to the order of the tests.
      // With the budget spent, or when the new layout fails, the child keeps its first atom.
      if (std::abs(sizes.sizes[i] - line[i].basis) <= same_size || !spend_reflow(ctx)) continue;
      if (auto atom = lay_child(ctx, *laid[i].child, region, depth, sizes.sizes[i])) laid[i].atom = std::move(*atom);
    }
  }
  // Measured again, because growth may have used up the space, or only part of it when children
  // hit their maximum or the budget ran out. It can be negative when the children overflow.
  const double free = region.height ? *region.height - used() : 0;
  const auto offsets = layout_box::justify(keys.justify, free, laid.size());

  double y = offsets.start;
  double extent = 0;
  for (Laid& l : laid) {
    Atom atom = std::move(l.atom);
    double dx = 0;
    if (atom.geometry) {
      const ResolvedBox& g = *atom.geometry;
      // An automatic left margin on a child with a definite width decides its horizontal place, so
      // the align key is not applied as well.
      if (g.w && g.auto_left) {
        atom = h_auto_margin(std::move(atom), region);
      } else {
        // g.x already lies past the left margin, so its distance from the region's edge brings
        // that margin in: region.x 50, g.x 60, width 100 and right margin 5 give 115.
        const double outer = (g.x - region.x) + drawn_width(atom) + g.margin.right;
        dx = layout_box::align_offset(keys.align, region.width, outer);
      }
      if (!clip && g.w) {
        const double over = (g.x + *g.w + g.margin.right) - (region.x + region.width);
        if (over > overhang_tolerance) {
          at_child(ctx, l.child->index, [&] {
            ctx.diagnostics.push(
                Diagnostic::new_(DiagnosticCode::child_overflow).arg("avail", region.width).arg("over", over));
          });
        }
      }
    }
    // Overwritten for each child, so the result ends at the last one and leaves out the gap after
    // it: heights 20 and 30 with gap 5 and no offsets give 55.
    extent = y + atom.height;
    // Read now, because the atom is moved away on the next line while y still needs its height.
    const double h = atom.height;
    out.push_back({l.child->index, std::move(atom), dx, y});
    y += h + gap + offsets.between;
  }
  return extent;
}

// Works in three passes: find each child's basis width, lay the children out at the widths
// flex_sizes gives, then align them vertically once the row's height is known. Returns that
// height.
double flex_row(Ctx& ctx, std::span<BoxChild> children, const geometry::OptBox* box, const Region& region,
                std::uint32_t depth, bool clip, std::vector<PlacedChild>& out) {
  const FlexKeys keys = keys_of(box);
  const double gap = positive_gap(box ? layout_box::resolve_x(box->gap, region, ctx.diagnostics) : std::nullopt);

  // Bases: an explicit width, 0, or what the child draws at the row's width.
  std::vector<BoxChild*> members;
  // `members`, `trials` and `line` share one index and must be filled together. A child with an
  // explicit width or a zero basis gets an empty trial to keep them in step.
  std::vector<Trial> trials;
  std::vector<layout_box::FlexChild> line;
  for (BoxChild& c : children) {
    const ResolvedBox& p = c.probe;
    layout_box::FlexChild f{.grow = grow_of(ctx, c), .min = p.min_w, .max = p.max_w,
                            .margins = p.margin.left + p.margin.right, .fixed = p.w.has_value()};
    Trial t;
    if (p.w) {
      f.basis = *p.w;
    } else if (c.box == nullptr || c.box->flex_basis != geometry::FlexBasis::Zero) {
      t = trial_child(ctx, c, region, depth);
      if (!t.atom) {
        // Committed even though there is no atom, so that the reasons for the failure are still
        // reported; the child then takes no part in the row.
        commit(ctx, t);
        continue;
      }
      f.basis = content_width(*t.atom, region);
    }
    members.push_back(&c);
    trials.push_back(std::move(t));
    line.push_back(f);
  }
  const auto sizes = layout_box::flex_sizes(line, region.width, gap);
  if (!clip && sizes.free < -overhang_tolerance) {
    ctx.diagnostics.push(
        Diagnostic::new_(DiagnosticCode::flex_row_overflow).arg("needed", sizes.needed).arg("avail", region.width));
  }
  const auto offsets = layout_box::justify(keys.justify, sizes.free, members.size());

  // Each child at its final width.
  std::vector<Laid> laid;
  double x = region.x + offsets.start;
  for (std::size_t i = 0; i < members.size(); ++i) {
    BoxChild& c = *members[i];
    const double outer = sizes.sizes[i] + line[i].margins;
    // The slot is the border box plus margins, while percentages keep resolving against the row:
    // 10% in a row 300 wide is 30 even in a slot of 120.
    const Region slot{.height = region.height,
                      .percent_base = region.percent_base.value_or(region.width),
                      .x = x,
                      .width = outer,
                      .font_size = region.font_size,
                      .root_font_size = region.root_font_size};
    x += outer + gap + offsets.between;
    Trial& t = trials[i];
    std::optional<Atom> atom;
    double dx = 0;
    if (t.atom) {
      // The trial was laid out at the row's width from its left edge.
      const bool same = std::abs(drawn_width(*t.atom) - sizes.sizes[i]) <= same_size;
      // A kept trial only has to slide from the row's left edge to its slot. It is also kept at
      // its trial width when the budget is spent. Otherwise it is dropped uncommitted, so its
      // held-back diagnostics do not appear beside those of the new layout.
      if (same || !spend_reflow(ctx)) {
        dx = slot.x - region.x;
        atom = commit(ctx, t);
      } else {
        atom = lay_child(ctx, c, slot, depth);
      }
    } else {
      // This is the first layout of a child that needed no trial, so it costs nothing from the
      // budget.
      atom = lay_child(ctx, c, slot, depth);
    }
    if (atom) laid.push_back({&c, std::move(*atom), 0, dx, slot});
  }

  // The row's height: its definite height, else the tallest child (with
  // baselines lined up when asked).
  std::vector<double> lift(laid.size(), 0);
  if (keys.align == AlignItems::baseline) {
    double top = 0;
    for (const Laid& l : laid) top = std::max(top, first_baseline(l.atom).value_or(0));
    for (std::size_t i = 0; i < laid.size(); ++i) {
      // Each child drops until its baseline meets the lowest one: baselines at 12 and 8 give lifts
      // of 0 and 4. A child without text stays at the top.
      if (const auto b = first_baseline(laid[i].atom)) lift[i] = top - *b;
    }
  }
  double row = 0;
  // The lift counts towards the height: children 20 and 18 tall with lifts 0 and 4 need 22.
  for (std::size_t i = 0; i < laid.size(); ++i) row = std::max(row, lift[i] + laid[i].atom.height);
  // A definite height wins even over a taller child.
  if (region.height) row = *region.height;

  for (std::size_t i = 0; i < laid.size(); ++i) {
    Laid& l = laid[i];
    if (keys.align == AlignItems::stretch && l.child->sizable && !l.child->probe.h && l.atom.geometry) {
      // The imposed height is that of the border box, so margins come off first: in a row of 60, a
      // child with 10 of vertical margins is laid out at 50.
      const double target = row - vertical_margins(l.atom);
      // Stretching only enlarges, and spend_reflow stands last so that nothing is spent on a child
      // that already fills the row.
      if (target > border_height(l.atom) + same_size && spend_reflow(ctx)) {
        // Stretched in its slot, where it now starts.
        if (auto atom = lay_child(ctx, *l.child, l.slot, depth, target)) {
          l.atom = std::move(*atom);
          // The slot already holds the final x, so keeping the trial's shift would move the child
          // twice.
          l.dx = 0;
        }
      }
    }
    const double dy = keys.align == AlignItems::baseline ? lift[i]
                                                         : layout_box::align_offset(keys.align, row, l.atom.height);
    out.push_back({l.child->index, std::move(l.atom), l.dx, dy});
  }
  return row;
}

}  // namespace

double flex_children(Ctx& ctx, std::span<BoxChild> children, const geometry::OptBox* box, const Region& region,
                     std::uint32_t depth, bool clip, std::vector<PlacedChild>& out) {
  // A box that is absent or has no direction set is laid out as a column.
  const bool row = box != nullptr && box->direction == geometry::FlexDirection::row;
  return row ? flex_row(ctx, children, box, region, depth, clip, out)
             : flex_column(ctx, children, box, region, depth, clip, out);
}

}  // namespace vornask::layout
