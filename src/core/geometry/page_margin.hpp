// The page's margin: one number for all sides, a per-side mapping, or the
// deprecated four-element list. Never auto, never below 0.
#pragma once

#include <array>
#include <variant>

#include "core/geometry/edges.hpp"
#include "core/geometry/length.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::core::geometry::page_margin {

using length::Length;

// Edges: Uniform (a number) or PerSide (a mapping). List: the four lengths
// of the deprecated [top, right, bottom, left] form.
using List = std::array<Length, 4>;
using Repr = std::variant<edges::EdgeSpec, List>;

}  // namespace vornask::core::geometry::page_margin

namespace vornask::core::geometry {

struct PageMargin {
  page_margin::Repr repr = default_repr();

  // Top, right, bottom, left as written; unset per-side entries are 0 points.
  std::array<length::Length, 4> edges() const;
  // 25 points on every side in the Uniform form; other spellings of the same
  // spacing do not count.
  bool is_default() const;

  static page_margin::Repr default_repr() {
    const edges::EdgeValue side = edges::EdgeValue::of(length::Length::pt(25));
    return edges::EdgeSpec{{side, side, side, side}, edges::EdgeForm::Uniform};
  }

  friend bool operator==(const PageMargin&, const PageMargin&) = default;
};

// The `margin` of `page`, read on the stream: a number of points 0 or more,
// a per-side mapping (no auto, none below 0), or four lengths in a list.
// A null is refused like any scalar of the wrong kind.
platform::yaml::Result<PageMargin> read_page_margin(platform::yaml::Input in);

}  // namespace vornask::core::geometry
