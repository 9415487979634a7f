/*
 * Checks bindings and text keys of items that are drawn once per array element. A key is read as a
 * field of that element unless its binding has document scope, which sends it to the general
 * checks. Lists inside the items go on to the entry checks, which come back here with the list's
 * own array as context.
 */
#include "core/validate/bindings/cell.hpp"

#include "core/validate/access.hpp"
#include "core/validate/bindings/bindings.hpp"
#include "core/validate/bindings/decl.hpp"
#include "core/validate/bindings/entry.hpp"
#include "core/validate/collect.hpp"
#include "core/validate/report.hpp"

namespace vornask::core::validate::bindings::cell {

using template_::binding::Binding;
using template_::binding::BindingScope;

void check_cell_bindings(std::span<const Item> items, const CellContext& ctx, std::string_view items_path,
                         Diagnostics& out) {
  // The scope points at `ctx`, which lets the declaration and list checks tell that they are
  // inside a cell.
  const KeyScope scope{ctx.binding, &ctx};
  collect::walk_container_items(items, items_path, [&](const Item& item, const std::string& path, bool) {
    decl::check_item_keys(item, scope, path, out);
    for_each_bound_part(
        item, path,
        [&](const Binding& binding, const std::string& at, bool full) {
          if (binding.scope != BindingScope::document) {
            check_cell_field(binding.key, ctx, at, out);
          } else if (full) {
            check_binding(ctx.binding, binding, at, out);
          } else {
            // Bindings that are not `full` take the scalar check, with no further details passed.
            check_scalar_binding(ctx.binding, binding.key, std::nullopt, false, at, out);
          }
        },
        [&](Text text, const BindingMap* declarations, const std::string& at) {
          check_cell_text(text, declarations, ctx, at, out);
        });
    if (const auto* list = item.get_if<template_::items::generated::ListItem>()) {
      entry::check_list_source(*list, scope, path, out);
      entry::check_list_entries(*list, scope, path, out);
    }
  });
}

void check_cell_text(Text text, const BindingMap* declarations, const CellContext& ctx, std::string_view path,
                     Diagnostics& out) {
  for_each_key(text, [&](const interpolate::Key& key) {
    // Declared names are skipped because the text names a binding there, not a field. With `n`
    // declared for field `price`, the text key `n` is no unknown field.
    if (access::declared(declarations, key.name) == nullptr) check_cell_field(key.name, ctx, path, out);
  });
}

void check_cell_field(std::string_view key, const CellContext& ctx, std::string_view path, Diagnostics& out) {
  // A nested array of the element is as valid as a plain field, since an inner list can take it as
  // its source.
  if (ctx.catalog.array_field(ctx.array_path, key) != nullptr || ctx.catalog.row_array(ctx.array_path, key)) return;
  out.push(unknown_data_key(key, array_group_source(ctx.array_path), path));
}

}  // namespace vornask::core::validate::bindings::cell
