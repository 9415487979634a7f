#include "model/walk.hpp"

#include <string>

namespace vornask::model {

namespace {

void append_index(std::string& path, std::size_t index) {
  path += '[';
  path += std::to_string(index);
  path += ']';
}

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

void walk_into(std::span<const Item> items, std::string& path, std::optional<std::string_view> element,
               const ItemVisitor& visit) {
  const std::size_t base = path.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    path.resize(base);
    append_index(path, i);
    visit(items[i], path, element);
    each_nested(items[i], path, [&](std::span<const Item> nested, std::optional<std::string_view> inner) {
      walk_into(nested, path, inner ? inner : element, visit);
    });
  }
  path.resize(base);
}

}  // namespace

std::vector<NestedList> nested_lists(const Item& item, std::string_view path) {
  std::vector<NestedList> out;
  std::string buffer(path);
  each_nested(item, buffer, [&](std::span<const Item> items, std::optional<std::string_view> element) {
    out.push_back({buffer, items, element});
  });
  return out;
}

void walk_items(std::span<const Item> items, std::string_view prefix, std::optional<std::string_view> element,
                const ItemVisitor& visit) {
  std::string path(prefix);
  walk_into(items, path, element, visit);
}

void walk_template(const Template& t, const ItemVisitor& visit) {
  for (const auto& section : t.sections.item_lists()) walk_items(section.items, section.path, std::nullopt, visit);
}

}  // namespace vornask::model
