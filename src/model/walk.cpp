#include "model/walk.hpp"

#include "model/paths.hpp"

namespace vornask::model {

namespace {

// Calls `f` with the path of each column that has a cell and the cell's items.
template <class F>
void for_each_cell(const TableItem& table, std::string_view path, F&& f) {
  for (std::size_t j = 0; j < table.columns.size(); ++j) {
    const auto& cell = table.columns[j].cell;
    if (cell) f(indexed(joined(path, ".columns"), j), cell->items);
  }
}

}  // namespace

std::vector<NestedList> nested_lists(const Item& item, std::string_view path) {
  std::vector<NestedList> out;
  switch (item.kind()) {
    case ItemKind::container:
      out.push_back({joined(path, ".items"), item.get<ContainerItem>().items, {}});
      break;
    case ItemKind::repeat: {
      const auto& r = item.get<RepeatItem>();
      out.push_back({joined(path, ".cell.items"), r.cell.items, r.data.key});
      break;
    }
    case ItemKind::repeat_flow: {
      const auto& r = item.get<RepeatFlowItem>();
      out.push_back({joined(path, ".item.items"), r.item.items, r.data.key});
      break;
    }
    case ItemKind::table: {
      const auto& table = item.get<TableItem>();
      for_each_cell(table, path, [&](std::string column, std::span<const Item> items) {
        out.push_back({column + ".cell.items", items, table.data.key});
      });
      break;
    }
    default: break;
  }
  return out;
}

void walk_items(std::span<const Item> items, std::string_view prefix, std::optional<std::string_view> element,
                const ItemVisitor& visit) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string path = indexed(prefix, i);
    visit(items[i], path, element);
    for (const NestedList& nested : nested_lists(items[i], path)) {
      walk_items(nested.items, nested.path, nested.element ? nested.element : element, visit);
    }
  }
}

void walk_template(const Template& t, const ItemVisitor& visit) {
  for (const auto& section : t.sections.item_lists()) walk_items(section.items, section.path, std::nullopt, visit);
}

}  // namespace vornask::model
