// The page's margin: one number for all sides, a per-side mapping, or the
// deprecated four-element list. Never auto, never below 0.
#pragma once

#include <array>
#include <variant>

#include "geometry/edges.hpp"
#include "geometry/length.hpp"

namespace vornask::geometry {

// Edges: Uniform (a number) or PerSide (a mapping). List: the four lengths
// of the deprecated [top, right, bottom, left] form.
using List = std::array<Length, 4>;
using Repr = std::variant<EdgeSpec, List>;

struct PageMargin {
  Repr repr = default_repr();

  // Top, right, bottom, left as written; unset per-side entries are 0 points.
  std::array<Length, 4> edges() const;
  // 25 points on every side in the Uniform form; other spellings of the same
  // spacing do not count.
  bool is_default() const;

  static Repr default_repr() {
    const EdgeValue side = EdgeValue::of(Length::pt(25));
    return EdgeSpec{{side, side, side, side}, EdgeForm::Uniform};
  }

  friend bool operator==(const PageMargin&, const PageMargin&) = default;
};
}  // namespace vornask::geometry
