// Visits of a template's items, depth first, with their document paths and
// the array whose element each item stands for.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/item.hpp"
#include "model/template.hpp"

namespace vornask::model {

// An item list held by an item: a container's children, a repeat's cell, a
// repeat flow's card or the cell of one table column.
struct NestedList {
  std::string path;
  std::span<const Item> items;
  // The data key of the repeat, repeat flow or table whose element the
  // list's items stand for; none for a container.
  std::optional<std::string_view> element;
};

// In visit order: table column cells by column number.
std::vector<NestedList> nested_lists(const Item& item, std::string_view path);

// Every item, depth first, each before its nested lists; `element` is the
// data key of the innermost enclosing repeat, repeat flow or table.
using ItemVisitor =
    std::function<void(const Item& item, const std::string& path, std::optional<std::string_view> element)>;
void walk_items(std::span<const Item> items, std::string_view prefix, std::optional<std::string_view> element,
                const ItemVisitor& visit);

// `walk_items` over the header, body and footer lists.
void walk_template(const Template& t, const ItemVisitor& visit);

}  // namespace vornask::model
