/*
 * Checks an item's declarations in two independent parts. check_item_structure compares names with
 * the item's own texts and needs no data, while check_item_keys resolves the keys behind the names
 * in the given scope. walk_keys applies the second part, with the list checks, to a run of items.
 * The scope decides the lookup: with a cell set, keys that are not document-scoped name element
 * fields.
 */
#include "validate/bindings/decl.hpp"

#include <set>

#include "parse/interpolate.hpp"
#include "validate/access.hpp"
#include "validate/bindings/bindings.hpp"
#include "validate/bindings/cell.hpp"
#include "validate/bindings/entry.hpp"
#include "validate/bindings/surfaces.hpp"
#include "validate/collect.hpp"
#include "validate/report.hpp"

namespace vornask::validate {

using model::ItemKind;
using model::Binding;
using model::BindingScope;

std::string declaration_path(std::string_view item_path, std::string_view name) {
  return joined(item_path, ".bindings.") + diagnostics::Echo::inline_(name).text();
}

void check_item_structure(const Item& item, std::string_view path, Diagnostics& out) {
  const std::vector<std::string_view> texts = interpolated_strings(item);
  // Runs before the early return below, since an item without declarations can still hold suspect
  // keys.
  for (const std::string_view text : texts) check_suspect_keys(text, path, out);

  const BindingMap* declarations = validate::declarations(item);
  if (declarations == nullptr || declarations->empty()) return;
  // Every declaration is checked, over the cap too.
  examined(DiagnosticCode::too_many_bindings, declarations->size(), max_bindings, path, out);
  std::set<std::string, std::less<>> used;
  for (const std::string_view text : texts) {
    for_each_key(text, [&](const parse::Key& key) {
      // Names that are not declared are skipped here. With the text `{a}` and declarations `a` and
      // `b`, the set holds `a`, and `b` is reported as unused.
      if (declarations->contains(key.name)) used.insert(key.name);
    });
  }
  for (const auto& [name, binding] : *declarations) {
    // An invalid name gets this diagnostic alone, not unused_binding as well.
    if (!parse::is_valid_interpolation_name(name)) {
      out.push(Diagnostic::new_(DiagnosticCode::invalid_binding_name)
                   .arg("name", name)
                   .with_path(declaration_path(path, name)));
    } else if (!used.contains(name)) {
      out.push(
          Diagnostic::new_(DiagnosticCode::unused_binding).arg("name", name).with_path(declaration_path(path, name)));
    }
  }
}

namespace {

// Whether a declaration named `name` hides a data key that it does not
// simply bind again.
bool shadows(const std::string& name, const Binding& binding, const KeyScope& scope) {
  // In a cell only the element's own keys can be hidden. Declaring `price` with key `price` binds
  // the same field again and is no shadow; with document scope it reads from elsewhere and is one.
  if (scope.cell != nullptr) {
    const CellContext& cell = *scope.cell;
    const bool element_key =
        cell.catalog.array_field(cell.array_path, name) != nullptr || cell.catalog.row_array(cell.array_path, name);
    return element_key && (binding.key != name || binding.scope == BindingScope::document);
  }
  const auto* catalog = scope.binding.catalog;
  // At the top level the scope makes no difference, so a differing key is enough.
  return catalog != nullptr && catalog->scalar(name) != nullptr && binding.key != name;
}

}  // namespace

void check_item_keys(const Item& item, const KeyScope& scope, std::string_view path, Diagnostics& out) {
  const BindingMap* declarations = validate::declarations(item);
  if (declarations == nullptr || declarations->empty()) return;
  const bool is_list = item.kind() == ItemKind::list;

  // Sends one binding to the lookup its scope calls for. The format is a parameter because it may
  // come from the declaration or from a text that uses the name.
  const auto resolve = [&](const Binding& binding, const std::optional<std::string>& format, const std::string& at) {
    const bool document = binding.scope == BindingScope::document;
    if (is_list && !document) return;  // entries resolve per element, see the list checks
    if (document || scope.cell == nullptr) {
      check_scalar_binding(scope.binding, binding.key, format, binding.placeholder.has_value(), at, out);
    } else {
      check_cell_field(binding.key, *scope.cell, at, out);
    }
  };

  // Covers formats written in the text. If `total` is declared with key `amount`, then
  // `{total:symbol}` checks `symbol` against the field `amount` and reports at the declaration's
  // path. Keys without a format add nothing to the loop below, and undeclared ones are left to the
  // text checks.
  for (const std::string_view text : interpolated_strings(item)) {
    for_each_key(text, [&](const parse::Key& key) {
      if (!key.format) return;
      if (const Binding* binding = declared(declarations, key.name)) {
        resolve(*binding, key.format, declaration_path(path, key.name));
      }
    });
  }
  for (const auto& [name, binding] : *declarations) {
    const std::string at = declaration_path(path, name);
    resolve(binding, binding.format, at);
    // Only the shadow test is skipped; the key was resolved above. An invalid name is already
    // covered by check_item_structure.
    if (is_list || !parse::is_valid_interpolation_name(name)) continue;
    if (shadows(name, binding, scope)) {
      out.push(Diagnostic::new_(DiagnosticCode::binding_shadows_key).arg("name", name).with_path(at));
    }
  }
}

// The same scope is passed on for each visited item, container children included.
void walk_keys(std::span<const Item> items, const KeyScope& scope, std::string_view prefix, Diagnostics& out) {
  walk_container_items(items, prefix, [&](const Item& item, const std::string& path, bool) {
    check_item_keys(item, scope, path, out);
    if (const auto* list = item.get_if<model::ListItem>()) {
      check_list_source(*list, scope, path, out);
      check_list_entries(*list, scope, path, out);
    }
  });
}

}  // namespace vornask::validate
