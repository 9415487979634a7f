// The record of a manuscript-paper character grid item. Its kind-specific
// keys follow the shared `id` and `visible`.
#pragma once

#include <optional>
#include <string>

#include "core/model/visibility.hpp"

namespace vornask::core::template_::char_grid {

struct CharGridItem {
  std::optional<std::string> id;
  std::optional<visibility::VisibleBinding> visible;

  friend bool operator==(const CharGridItem&, const CharGridItem&) = default;
};

}  // namespace vornask::core::template_::char_grid
