/*
 * Walks a template's items while spelling their document paths, collects the tables met on the way
 * and reports nesting beyond the limit. The table collection is a visitor on the container walk,
 * which enters nothing but containers. The depth check recurses separately through `nested_lists`,
 * so it also reaches repeats, repeat flows and table cells.
 */
#include "validate/collect.hpp"

#include <charconv>

#include "validate/paths.hpp"
#include "parse/error.hpp"

namespace vornask::validate {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using model::ItemKind;

namespace {

// Every item's path is spelt into the one buffer, which grows and shrinks
// with the walk.
void walk_containers(std::span<const Item> items, std::string& path, bool top, const ListVisitor& visit) {
  const std::size_t base = path.size();
  // The largest 64-bit index has 20 digits, so the conversion cannot run out of room and its error
  // code is not read.
  char digits[24];
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    path += '[';
    path.append(digits, end);
    path += ']';
    visit(items[i], path, top);
    if (const auto* c = items[i].get_if<model::ContainerItem>()) {
      path += ".items";
      walk_containers(c->items, path, false, visit);
    }
    // Cuts off the index and whatever a container added: "a[0].items" goes back to "a" before
    // "[1]" is appended.
    path.resize(base);
  }
}

}  // namespace

void walk_container_items(std::span<const Item> items, std::string_view prefix, const ListVisitor& visit) {
  std::string path(prefix);
  walk_containers(items, path, true, visit);
}

std::vector<TableRef> collect_tables(const Template& t) {
  std::vector<TableRef> out;
  for (const auto& section : t.sections.item_lists()) {
    walk_container_items(section.items, section.path, [&](const Item& item, const std::string& path, bool) {
      if (const auto* table = item.get_if<model::TableItem>()) {
        // The path is copied because the walk goes on changing its buffer. The table is only
        // pointed to, so the template must outlive the result.
        out.push_back({path, table});
      }
    });
  }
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
    const bool holds_items = item.kind() == ItemKind::container || item.kind() == ItemKind::repeat ||
                             item.kind() == ItemKind::repeat_flow;
    if (!holds_items && item.kind() != ItemKind::table) continue;
    const std::string item_path = indexed(path, i);
    const std::vector<NestedList> nested = nested_lists(item, item_path);
    // Lists up to the maximum depth are entered, so recursion stops one level past it, where a
    // holder of items is reported instead of entered.
    if (depth <= parse::max_container_depth) {
      for (const NestedList& list : nested) check_container_depth(list.items, depth + 1, list.path, out);
      continue;
    }
    if (holds_items) {
      exceeded(item_path);
      return;
    }
    if (!nested.empty()) {  // a table: the column of its first cell
      constexpr std::string_view cell_items = ".cell.items";
      const std::string& first = nested.front().path;
      // Only the length of the ending is cut, so table paths from `nested_lists` must end in
      // ".cell.items": "[2].cell.items" is reported as "[2]".
      exceeded(first.substr(0, first.size() - cell_items.size()));
      return;
    }
  }
}

}  // namespace vornask::validate
