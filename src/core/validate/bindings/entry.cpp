/*
 * Checks where a list gets its data and which fields its entries use. Both functions need a
 * catalog and do nothing without one. Inside a cell, a source without document scope is relative
 * to the cell's array; otherwise it is looked up from the top of the definitions.
 */
#include "core/validate/bindings/entry.hpp"

#include "core/validate/bindings/cell.hpp"
#include "core/validate/bindings/decl.hpp"
#include "core/validate/report.hpp"

namespace vornask::core::validate::bindings::entry {

using catalog::ArrayElement;
using template_::binding::BindingScope;

void check_list_source(const ListItem& list, const KeyScope& scope, std::string_view path, Diagnostics& out) {
  const catalog::Catalog* catalog = scope.binding.catalog;
  if (catalog == nullptr) return;
  const std::string& key = list.data.key;
  if (list.data.scope != BindingScope::document && scope.cell != nullptr) {
    cell::check_cell_field(key, *scope.cell, path, out);
  } else if (catalog->is_array(key)) {
    return;
  } else if (catalog->contains(key)) {
    out.push(not_an_array(key, path));
  } else {
    out.push(unknown_data_key(key, definitions_source, path));
  }
}

void check_list_entries(const ListItem& list, const KeyScope& scope, std::string_view path, Diagnostics& out) {
  const catalog::Catalog* catalog = scope.binding.catalog;
  if (catalog == nullptr) return;
  std::optional<std::string_view> parent;
  // The parent stays empty for a document source, so the key is then not resolved under the cell's
  // array.
  if (list.data.scope != BindingScope::document && scope.cell != nullptr) parent = scope.cell->array_path;
  const std::optional<std::string> array = catalog->resolve_array_path(parent, list.data.key);
  // No finding is raised here; `check_list_source` is the one that reports a bad source.
  if (!array) return;
  const ArrayElement* element = catalog->array_element(*array);
  if (element == nullptr || element->kind == ArrayElement::Kind::Opaque) return;

  // The context only views the text of `array`, which must stay alive until the loop ends.
  const CellContext entry{*array, *catalog, scope.binding};
  cell::check_cell_text(Text(list.text), &list.bindings, entry, path, out);
  for (const auto& [name, binding] : list.bindings) {
    // Document bindings do not name entry fields.
    if (binding.scope == BindingScope::document) continue;
    cell::check_cell_field(binding.key, entry, decl::declaration_path(path, name), out);
  }
}

}  // namespace vornask::core::validate::bindings::entry
