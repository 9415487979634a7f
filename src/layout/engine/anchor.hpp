// Lines and ellipses anchored to other items by id wait in the context until
// every page is finished, then land on their targets' placements.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "geometry/length.hpp"
#include "geometry/point_spec.hpp"
#include "layout_tree/tree.hpp"

namespace vornask::layout {

// A line end at a point of the margin box.
struct FixedEnd {
  geometry::Length x{}, y{};
  friend bool operator==(const FixedEnd&, const FixedEnd&) = default;
};

// A line end on a point of a target's border box.
struct AnchoredEnd {
  std::string target{};  // the target's id
  geometry::AnchorEdge edge = geometry::AnchorEdge::center;
  geometry::AnchorOffset offset{};
  friend bool operator==(const AnchoredEnd&, const AnchoredEnd&) = default;
};

struct PendingEnd {
  std::variant<FixedEnd, AnchoredEnd> v{};

  static PendingEnd of(const geometry::PointSpec& point) {
    if (const auto* c = std::get_if<geometry::Coordinates>(&point)) return {FixedEnd{c->x, c->y}};
    const auto& a = std::get<geometry::Anchor>(point);
    return {AnchoredEnd{a.item, a.edge.value_or(geometry::AnchorEdge::center),
                        a.offset.value_or(geometry::AnchorOffset{})}};
  }

  friend bool operator==(const PendingEnd&, const PendingEnd&) = default;
};

struct PendingLine {
  PendingEnd from{}, to{};
  double width = 0;
  layout_tree::Color color{0, 0, 0};
  float opacity = 1;
  std::optional<layout_tree::Dash> dash{};
  bool double_ = false;  // drawn as the two lines of a double rule
  friend bool operator==(const PendingLine&, const PendingLine&) = default;
};

struct PendingEllipse {
  std::optional<double> w{}, h{};  // from the mark's box
  std::string target{};
  std::optional<layout_tree::Color> stroke{}, fill{};
  double stroke_width = 0;
  float opacity = 1;
  bool drawn = true;  // the mark's presence, evaluated when it was queued
  friend bool operator==(const PendingEllipse&, const PendingEllipse&) = default;
};

using PendingKind = std::variant<PendingLine, PendingEllipse>;

struct PendingAnchor {
  std::optional<std::size_t> page{};  // 0-based; set for items of a band
  PendingKind kind{};
  std::string path{};  // the anchored item's dotted path when it was queued
  std::optional<std::string> id{};
  bool blank = false;  // belongs to a blank item: keeps its box entry, draws nothing
  friend bool operator==(const PendingAnchor&, const PendingAnchor&) = default;
};

}  // namespace vornask::layout
