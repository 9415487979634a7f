/*
 * Checks keys and formats used at the top level of a section against the catalog and the params.
 * walk_item visits an item and a container's children, and check_own sends their bindings and
 * texts on to check_binding and walk_text. Both end in check_scalar_binding, which pushes the
 * diagnostics. Either the catalog or the params may be null, and the checks that need the null one
 * are left out.
 */
#include "validate/bindings/bindings.hpp"

#include <algorithm>

#include "parse/interpolate.hpp"
#include "validate/access.hpp"
#include "validate/collect.hpp"
#include "validate/paths.hpp"
#include "validate/report.hpp"

namespace vornask::validate {

using parse::FieldSpec;
using parse::FieldType;

namespace {

bool one_of(std::string_view format, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), format) != names.end();
}

// A field that lists no display formats accepts any name. Otherwise the listed ids come first,
// then the wider exceptions: `default` is let through for a currency field but not by the number
// rule, and `value` needs a field with labels.
bool format_accepted(const BindingContext& ctx, const FieldSpec& field, const std::string& format) {
  const auto& ids = field.display_formats;
  if (ids.empty()) return true;
  if (std::find(ids.begin(), ids.end(), format) != ids.end()) return true;
  if (FieldType::from_name(format)) return true;  // a type override
  if (ctx.formats.contains(format)) return true;
  if (field.field_type == FieldType::number && one_of(format, {"name", "symbol"})) return true;
  if (field.field_type == FieldType::currency && one_of(format, {"name", "symbol", "default"})) return true;
  return !field.labels.empty() && format == "value";
}

// Without params nothing counts as absent, so no missing data is reported.
bool absent_from_params(const BindingContext& ctx, std::string_view key) {
  return ctx.params != nullptr && parse::resolve_path(*ctx.params, key) == nullptr;
}

// The top-level checks of one item, its children aside.
void check_own(const Item& item, const std::string& path, const BindingContext& ctx, Diagnostics& out) {
  for_each_bound_part(
      item, path,
      [&](const Binding& binding, const std::string& at, bool full) {
        if (full) {
          check_binding(ctx, binding, at, out);
        } else {
          // Only the key is passed on, so a placeholder on this binding does not suppress
          // missing_data.
          check_scalar_binding(ctx, binding.key, std::nullopt, false, at, out);
        }
      },
      [&](Text text, const BindingMap* declarations, const std::string& at) {
        walk_text(text, declarations, at, ctx, out);
      });
  if (const auto* table = item.get_if<model::TableItem>()) {
    // Labels have no declarations of their own, so their keys are looked up in the data.
    for_each_table_label(*table, path, [&](Text label, const std::string& at) { walk_text(label, nullptr, at, ctx, out); });
  }
}

}  // namespace

void check_scalar_binding(const BindingContext& ctx, std::string_view key, const std::optional<std::string>& format,
                          bool has_placeholder, std::string_view path, Diagnostics& out) {
  // With no catalog a key cannot be called unknown; presence in the params is what remains to
  // test.
  if (ctx.catalog == nullptr) {
    if (!has_placeholder && absent_from_params(ctx, key)) out.push(missing_data("", key, path));
    return;
  }
  const FieldSpec* field = ctx.catalog->scalar(key);
  if (field == nullptr) {
    out.push(unknown_data_key(key, definitions_source, path));
    // Stops here so that an unknown key is not reported as missing too. A refused format below
    // does not stop the check, and missing_data can follow it.
    return;
  }
  if (format && !format_accepted(ctx, *field, *format)) {
    out.push(
        Diagnostic::new_(DiagnosticCode::unknown_format).arg("format", *format).arg("key", key).with_path(path));
  }
  // A placeholder on the binding or on the field excuses an absent value.
  if (!has_placeholder && !field->placeholder && absent_from_params(ctx, key)) {
    out.push(missing_data("", key, path));
  }
}

void check_binding(const BindingContext& ctx, const Binding& binding, std::string_view path, Diagnostics& out) {
  check_scalar_binding(ctx, binding.key, binding.format, binding.placeholder.has_value(), path, out);
}

void walk_text(Text text, const BindingMap* declarations, std::string_view path,
               const BindingContext& ctx, Diagnostics& out) {
  for_each_key(text, [&](const parse::Key& key) {
    // Declared names are left to check_item_keys, which resolves the key behind the name.
    if (declared(declarations, key.name) == nullptr) {
      check_scalar_binding(ctx, key.name, key.format, false, path, out);
    }
  });
}

void walk_item(const Item& item, const std::string& path, const BindingContext& ctx, Diagnostics& out) {
  check_own(item, path, ctx, out);
  if (const auto* c = item.get_if<model::ContainerItem>()) {
    // Children get check_own, not walk_item, so the descent is left to walk_container_items.
    walk_container_items(c->items, joined(path, ".items"),
                                  [&](const Item& child, const std::string& at, bool) { check_own(child, at, ctx, out); });
  }
}

}  // namespace vornask::validate
