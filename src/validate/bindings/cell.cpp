/*
 * Checks the items of a cell, whose keys name fields of one array element unless a binding has
 * document scope. For each item the declarations come first, then the bound parts and texts, then
 * the list checks. Element keys end in check_cell_field and document keys in the same scalar
 * checks as at the top level.
 */
#include "validate/bindings/cell.hpp"

#include "validate/access.hpp"
#include "validate/bindings/bindings.hpp"
#include "validate/bindings/decl.hpp"
#include "validate/bindings/entry.hpp"
#include "validate/collect.hpp"
#include "validate/report.hpp"

namespace vornask::validate {

using model::Binding;
using model::BindingScope;

void check_cell_bindings(std::span<const Item> items, const CellContext& ctx, std::string_view items_path,
                         Diagnostics& out) {
  // Carrying the cell in the scope makes the declaration and list checks resolve against the
  // element too.
  const KeyScope scope{ctx.binding, &ctx};
  walk_container_items(items, items_path, [&](const Item& item, const std::string& path, bool) {
    check_item_keys(item, scope, path, out);
    for_each_bound_part(
        item, path,
        [&](const Binding& binding, const std::string& at, bool full) {
          // An element key is tested for existence alone; its format and its presence in the
          // params are not looked at.
          if (binding.scope != BindingScope::document) {
            check_cell_field(binding.key, ctx, at, out);
          } else if (full) {
            check_binding(ctx.binding, binding, at, out);
          } else {
            check_scalar_binding(ctx.binding, binding.key, std::nullopt, false, at, out);
          }
        },
        [&](Text text, const BindingMap* declarations, const std::string& at) {
          check_cell_text(text, declarations, ctx, at, out);
        });
    if (const auto* list = item.get_if<model::ListItem>()) {
      check_list_source(*list, scope, path, out);
      check_list_entries(*list, scope, path, out);
    }
  });
}

void check_cell_text(Text text, const BindingMap* declarations, const CellContext& ctx, std::string_view path,
                     Diagnostics& out) {
  for_each_key(text, [&](const parse::Key& key) {
    // A declared name stands for its binding's key, which check_item_keys has resolved, so the
    // name itself is not looked up as a field.
    if (declared(declarations, key.name) == nullptr) check_cell_field(key.name, ctx, path, out);
  });
}

void check_cell_field(std::string_view key, const CellContext& ctx, std::string_view path, Diagnostics& out) {
  // Either a plain field or a nested array of the element will do.
  if (ctx.catalog.array_field(ctx.array_path, key) != nullptr || ctx.catalog.row_array(ctx.array_path, key)) return;
  out.push(unknown_data_key(key, array_group_source(ctx.array_path), path));
}

}  // namespace vornask::validate
