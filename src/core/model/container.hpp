// The record of the one box that holds child items (container items,
// repeat cells, repeat-flow cards, table column cells). Its kind-specific
// keys follow the shared `id` and `visible`.
#pragma once

#include <optional>
#include <string>

#include "core/model/visibility.hpp"

namespace vornask::core::template_ {
// Children are items, and an item may be a container.
struct Item;
}  // namespace vornask::core::template_

namespace vornask::core::template_::imposition {

struct ContainerItem {
  std::optional<std::string> id;
  std::optional<visibility::VisibleBinding> visible;

  friend bool operator==(const ContainerItem&, const ContainerItem&) = default;
};

}  // namespace vornask::core::template_::imposition
