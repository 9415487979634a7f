// The records of the repeat item (cells imposed on a grid of slots) and the
// repeat flow item (one card per element, stacked in the flow). Their
// kind-specific keys follow the shared `id` and `visible`.
#pragma once

#include <optional>
#include <string>

#include "core/model/visibility.hpp"

namespace vornask::core::template_::imposition {

struct RepeatItem {
  std::optional<std::string> id;
  std::optional<visibility::VisibleBinding> visible;

  friend bool operator==(const RepeatItem&, const RepeatItem&) = default;
};

}  // namespace vornask::core::template_::imposition

namespace vornask::core::template_::repeat_flow {

struct RepeatFlowItem {
  std::optional<std::string> id;
  std::optional<visibility::VisibleBinding> visible;

  friend bool operator==(const RepeatFlowItem&, const RepeatFlowItem&) = default;
};

}  // namespace vornask::core::template_::repeat_flow
