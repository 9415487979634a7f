// The record of a table item, held by Item through an owning pointer.
// Its kind-specific keys follow the shared `id` and `visible`.
#pragma once

#include <optional>
#include <string>

#include "core/model/visibility.hpp"

namespace vornask::core::template_::table {

struct TableItem {
  std::optional<std::string> id;
  std::optional<visibility::VisibleBinding> visible;

  friend bool operator==(const TableItem&, const TableItem&) = default;
};

}  // namespace vornask::core::template_::table
