// The record of the one box that holds child items: container items, repeat
// cells, repeat-flow cards and table column cells share it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geometry/box_model.hpp"
#include "model/owned.hpp"
#include "model/visibility.hpp"
#include "style/style.hpp"

namespace vornask::model {
// Children are items, and an item may be a container; users of the children
// include model/item.hpp.
struct Item;

struct ContainerItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  Owned<geometry::OptBox> box;  // also picks flex or grid for the children
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;
  std::vector<Item> items;

  friend bool operator==(const ContainerItem&, const ContainerItem&) = default;
};
}  // namespace vornask::model
