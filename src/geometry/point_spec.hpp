// A line's endpoints: coordinates in the parent box, or an anchor on another
// item (found by layout through its `id`).
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "geometry/length.hpp"

namespace vornask::geometry {

enum class AnchorEdge : std::uint8_t { top, right, bottom, left, center };
inline constexpr std::array<std::string_view, 5> anchor_edge_keywords{"top", "right", "bottom", "left", "center"};

// A shift in points; 0 for a coordinate not written.
struct AnchorOffset {
  double x = 0;
  double y = 0;
  friend bool operator==(const AnchorOffset&, const AnchorOffset&) = default;
};

struct Coordinates {
  Length x;
  Length y;
  friend bool operator==(const Coordinates&, const Coordinates&) = default;
};

struct Anchor {
  std::string item;  // the target's id, as written
  std::optional<AnchorEdge> edge;
  std::optional<AnchorOffset> offset;
  friend bool operator==(const Anchor&, const Anchor&) = default;
};

using PointSpec = std::variant<Coordinates, Anchor>;

// The endpoint's map as read, before a form is chosen.
struct PointFields {
  std::optional<Length> x;
  std::optional<Length> y;
  std::optional<std::string> item;
  std::optional<AnchorEdge> edge;
  std::optional<AnchorOffset> offset;
};

// Chooses the form, refusing mixed or incomplete endpoints.
std::expected<PointSpec, std::string> choose_form(PointFields fields);
}  // namespace vornask::geometry
