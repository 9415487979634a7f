/*
 * Checks a list item in two steps: check_list_source judges the key that names the array, and
 * check_list_entries treats the entry template as a cell over that array's elements. Both need a
 * catalog and do nothing without one.
 */
#include "validate/bindings/entry.hpp"

#include "validate/bindings/cell.hpp"
#include "validate/bindings/decl.hpp"
#include "validate/report.hpp"

namespace vornask::validate {

using parse::ArrayElement;
using model::BindingScope;

void check_list_source(const ListItem& list, const KeyScope& scope, std::string_view path, Diagnostics& out) {
  const parse::Catalog* catalog = scope.binding.catalog;
  if (catalog == nullptr) return;
  const std::string& key = list.data.key;
  if (list.data.scope != BindingScope::document && scope.cell != nullptr) {
    check_cell_field(key, *scope.cell, path, out);
  } else if (catalog->is_array(key)) {
    // The order gives a declared key that is no array its own diagnostic and leaves
    // unknown_data_key for undeclared ones.
    return;
  } else if (catalog->contains(key)) {
    out.push(not_an_array(key, path));
  } else {
    out.push(unknown_data_key(key, definitions_source, path));
  }
}

void check_list_entries(const ListItem& list, const KeyScope& scope, std::string_view path, Diagnostics& out) {
  const parse::Catalog* catalog = scope.binding.catalog;
  if (catalog == nullptr) return;
  std::optional<std::string_view> parent;
  // Inside a cell the key is resolved relative to the cell's array; parent stays empty for a
  // top-level or document-scoped list.
  if (list.data.scope != BindingScope::document && scope.cell != nullptr) parent = scope.cell->array_path;
  const std::optional<std::string> array = catalog->resolve_array_path(parent, list.data.key);
  if (!array) return;
  const ArrayElement* element = catalog->array_element(*array);
  // An opaque element offers no fields to compare the keys with.
  if (element == nullptr || element->kind == ArrayElement::Kind::Opaque) return;

  const CellContext entry{*array, *catalog, scope.binding};
  check_cell_text(Text(list.text), &list.bindings, entry, path, out);
  for (const auto& [name, binding] : list.bindings) {
    // check_item_keys resolves the document-scoped declarations of a list and skips the others,
    // which are taken up here.
    if (binding.scope == BindingScope::document) continue;
    check_cell_field(binding.key, entry, declaration_path(path, name), out);
  }
}

}  // namespace vornask::validate
