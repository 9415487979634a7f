// Visits of a template's items, depth first, with their document paths and
// the array whose element each item stands for.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

namespace detail {

void append_index(std::string& path, std::size_t index);

// Calls `f(items, element)` for each nested list of `item` in visit order,
// with the list's path appended to `path` for the call (and taken off
// after): one buffer serves a whole walk.
template <class F>
void each_nested(const Item& item, std::string& path, F&& f) {
  const std::size_t end = path.size();
  auto enter = [&](std::string_view suffix, std::span<const Item> items, std::optional<std::string_view> element) {
    path += suffix;
    f(items, element);
    path.resize(end);
  };
  switch (item.kind()) {
    case ItemKind::container:
      enter(".items", item.get<ContainerItem>().items, std::nullopt);
      break;
    case ItemKind::repeat: {
      const auto& r = item.get<RepeatItem>();
      enter(".cell.items", r.cell.items, r.data.key);
      break;
    }
    case ItemKind::repeat_flow: {
      const auto& r = item.get<RepeatFlowItem>();
      enter(".item.items", r.item.items, r.data.key);
      break;
    }
    case ItemKind::table: {
      const auto& table = item.get<TableItem>();
      for (std::size_t j = 0; j < table.columns.size(); ++j) {
        const auto& cell = table.columns[j].cell;
        if (!cell) continue;
        path += ".columns";
        append_index(path, j);
        enter(".cell.items", cell->items, table.data.key);
      }
      break;
    }
    default: break;
  }
}

template <class Visit>
void walk_into(std::span<const Item> items, std::string& path, std::optional<std::string_view> element,
               Visit& visit) {
  const std::size_t base = path.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    path.resize(base);
    append_index(path, i);
    visit(items[i], std::as_const(path), element);
    each_nested(items[i], path, [&](std::span<const Item> nested, std::optional<std::string_view> inner) {
      walk_into(nested, path, inner ? inner : element, visit);
    });
  }
  path.resize(base);
}

}  // namespace detail

// Every item, depth first, each before its nested lists, as
// `visit(item, path, element)`; `element` is the data key of the innermost
// enclosing repeat, repeat flow or table. `path` lives for the call only.
template <class Visit>
void walk_items(std::span<const Item> items, std::string_view prefix, std::optional<std::string_view> element,
                Visit&& visit) {
  std::string path(prefix);
  detail::walk_into(items, path, element, visit);
}

// `walk_items` over the header, body and footer lists.
template <class Visit>
void walk_template(const Template& t, Visit&& visit) {
  for (const auto& section : t.sections.item_lists()) walk_items(section.items, section.path, std::nullopt, visit);
}

}  // namespace vornask::model
