// The visits of a template's items with their document paths, the tables
// that later steps of the run check, and the nesting limit of containers.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/item.hpp"
#include "model/template.hpp"
#include "model/walk.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using diagnostics::Diagnostics;
using model::Item;
using model::Template;

using model::NestedList;
using model::nested_lists;
using model::walk_items;

// The items of a list and, recursively, of the containers in it (nothing
// else is entered); `top` is true for the list's own items. The path is
// the walk's own buffer: valid during the call only.
using ListVisitor = std::function<void(const Item& item, const std::string& path, bool top)>;
void walk_container_items(std::span<const Item> items, std::string_view prefix, const ListVisitor& visit);

// Tables of the section lists and of containers only.
struct TableRef {
  std::string path;
  const model::TableItem* item;
};

std::vector<TableRef> collect_tables(const Template& t);

// Containers, repeats, repeat flows and table cells nested deeper than 32
// levels, counting the list at `depth`; the rest of a list is skipped after
// its first report.
void check_container_depth(std::span<const Item> items, std::size_t depth, std::string_view path, Diagnostics& out);

}  // namespace vornask::validate
