#include "validate/collect.hpp"

#include "validate/paths.hpp"
#include "parse/error.hpp"

namespace vornask::validate {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using model::ItemKind;

namespace {

// Calls `f` with the path of each column that has a cell and the cell's items.
template <class F>
void for_each_cell(const model::TableItem& table, std::string_view path, F&& f) {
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
      out.push_back({joined(path, ".items"), item.get<model::ContainerItem>().items, {}});
      break;
    case ItemKind::repeat: {
      const auto& r = item.get<model::RepeatItem>();
      out.push_back({joined(path, ".cell.items"), r.cell.items, r.data.key});
      break;
    }
    case ItemKind::repeat_flow: {
      const auto& r = item.get<model::RepeatFlowItem>();
      out.push_back({joined(path, ".item.items"), r.item.items, r.data.key});
      break;
    }
    case ItemKind::table: {
      const auto& table = item.get<model::TableItem>();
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

namespace {

void walk_containers(std::span<const Item> items, std::string_view prefix, bool top, const ListVisitor& visit) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string path = indexed(prefix, i);
    visit(items[i], path, top);
    if (const auto* c = items[i].get_if<model::ContainerItem>()) {
      walk_containers(c->items, joined(path, ".items"), false, visit);
    }
  }
}

}  // namespace

void walk_container_items(std::span<const Item> items, std::string_view prefix, const ListVisitor& visit) {
  walk_containers(items, prefix, true, visit);
}

namespace {

// Every item of the template in visit order.
void each_item(const Template& t, const ItemVisitor& visit) {
  for (const auto& section : t.sections.item_lists()) walk_items(section.items, section.path, std::nullopt, visit);
}

}  // namespace

void walk_sections(const Template& t, Diagnostics& out, const SectionVisitor& visit) {
  each_item(t, [&](const Item& item, const std::string& path, std::optional<std::string_view>) {
    visit(item, path, out);
  });
}

std::vector<ImageRef> collect_images(const Template& t) {
  std::vector<ImageRef> out;
  each_item(t, [&](const Item& item, const std::string& path, std::optional<std::string_view>) {
    if (const auto* image = item.get_if<model::ImageItem>()) out.push_back({path, image});
  });
  return out;
}

std::vector<TableRef> collect_tables(const Template& t) {
  std::vector<TableRef> out;
  for (const auto& section : t.sections.item_lists()) {
    walk_container_items(section.items, section.path, [&](const Item& item, const std::string& path, bool) {
      if (const auto* table = item.get_if<model::TableItem>()) {
        out.push_back({path, table});
      }
    });
  }
  return out;
}

std::vector<RepeatRef> collect_repeats(const Template& t) {
  std::vector<RepeatRef> out;
  each_item(t, [&](const Item& item, const std::string& path, std::optional<std::string_view>) {
    if (item.kind() != ItemKind::repeat && item.kind() != ItemKind::repeat_flow) return;
    NestedList list = std::move(nested_lists(item, path).front());
    out.push_back({path, std::move(list.path), item.kind_name(), *list.element, list.items});
  });
  return out;
}

void check_container_depth(std::span<const Item> items, std::size_t depth, std::string_view path, Diagnostics& out) {
  const auto exceeded = [&](std::string_view at) {
    out.push(Diagnostic::new_(DiagnosticCode::container_depth_exceeded)
                 .arg("max", parse::max_container_depth)
                 .with_path(at));
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const std::string item_path = indexed(path, i);
    const bool holds_items = item.kind() == ItemKind::container || item.kind() == ItemKind::repeat ||
                             item.kind() == ItemKind::repeat_flow;
    if (!holds_items && item.kind() != ItemKind::table) continue;
    const std::vector<NestedList> nested = nested_lists(item, item_path);
    if (depth <= parse::max_container_depth) {
      for (const NestedList& list : nested) check_container_depth(list.items, depth + 1, list.path, out);
      continue;
    }
    if (holds_items) {
      exceeded(item_path);
      return;
    }
    std::optional<std::string> first_cell;
    for_each_cell(item.get<model::TableItem>(), item_path,
                  [&](std::string column, std::span<const Item>) {
                    if (!first_cell) first_cell = std::move(column);
                  });
    if (first_cell) {
      exceeded(*first_cell);
      return;
    }
  }
}

}  // namespace vornask::validate
