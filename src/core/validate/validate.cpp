/*
 * Runs the checks on a template and gathers their findings in one list, without stopping at the
 * first. Definitions and params are both optional: the catalog is built from the definitions, and
 * a null pointer in the shared context tells the binding checks what was not given. Duplicates are
 * removed at the end.
 */
#include "core/validate/validate.hpp"

#include <optional>

#include "core/validate/bindings/bindings.hpp"
#include "core/validate/bindings/cell.hpp"
#include "core/validate/bindings/decl.hpp"
#include "core/validate/box_keys.hpp"
#include "core/validate/collect.hpp"
#include "core/validate/deprecated.hpp"
#include "core/validate/document.hpp"
#include "core/validate/formats.hpp"
#include "core/validate/paths.hpp"
#include "core/validate/presence.hpp"
#include "core/validate/report.hpp"
#include "core/validate/ruby.hpp"
#include "core/validate/schema.hpp"
#include "core/validate/shapes.hpp"
#include "core/validate/spans.hpp"
#include "core/validate/styles.hpp"
#include "core/validate/tables.hpp"

namespace vornask::core::validate {

namespace {

void check_images(const template_::Template& t, Diagnostics& out) {
  for (const auto& [path, image] : collect::collect_images(t)) {
    // An image needs exactly one of `src` and `data`: neither is missing, both conflict.
    if (!image->src && !image->data) {
      out.push(Diagnostic::new_(DiagnosticCode::image_source_missing).with_path(path));
    } else if (image->src && image->data) {
      out.push(Diagnostic::new_(DiagnosticCode::image_source_conflict).with_path(path));
    }
  }
}

void check_repeats(const template_::Template& t, const BindingContext& ctx, Diagnostics& out) {
  for (const collect::RepeatRef& repeat : collect::collect_repeats(t)) {
    if (const catalog::Catalog* catalog = ctx.catalog) {
      if (catalog->is_array(repeat.data)) {
        // Items are checked only when the source is a known array, since their keys have no
        // element to refer to otherwise.
        const CellContext cell{repeat.data, *catalog, ctx};
        bindings::cell::check_cell_bindings(repeat.items, cell, repeat.items_path, out);
      } else if (catalog->scalar(repeat.data) != nullptr) {
        out.push(not_an_array(repeat.data, repeat.path));
      } else {
        out.push(unknown_data_key(repeat.data, definitions_source, repeat.path));
      }
    }
    // This runs whatever the catalog said, even without one, because it looks at the supplied
    // params. A repeat over a declared array can still fail here when the params hold a number
    // under that key.
    check_array_params(ctx.params, repeat.data, repeat.kind, repeat.path, out);
  }
}

}  // namespace

void check_array_params(const params::Value* params, std::string_view key, std::string_view label,
                        std::string_view path, Diagnostics& out) {
  // No params means nothing to compare, which differs from params that lack the key.
  if (params == nullptr) return;
  const params::Value* found = params::resolve_path(*params, key);
  if (found == nullptr) {
    // The label ends in a space because the scope is written directly before the key.
    out.push(missing_data(joined(label, " data "), key, path));
  } else if (!std::holds_alternative<platform::json::Array>(found->v)) {
    out.push(not_an_array(key, path));
  }
}

Diagnostics validate(const definitions::Definitions* definitions, const template_::Template& tmpl,
                     const params::Value* params) {
  Diagnostics out;

  // The context keeps a pointer into this optional, so it must live, unchanged, until the last
  // check has run.
  std::optional<catalog::Catalog> catalog;
  if (definitions != nullptr) {
    catalog = catalog::Catalog::from_definitions(*definitions);
    // Empty definitions still give a catalog, so later checks look keys up in it instead of
    // skipping them.
    if (definitions->properties.empty()) out.push(Diagnostic::new_(DiagnosticCode::empty_definitions));
  }
  const BindingContext ctx{tmpl.formats, catalog ? &*catalog : nullptr, params};
  const auto sections = tmpl.sections.item_lists();

  deprecated::check_deprecated(tmpl, out);

  if (definitions != nullptr) {
    schema::check_definitions_quality(*definitions, out);
    // Comparing params with the schema needs both inputs.
    if (params != nullptr) schema::check_params_schema(*definitions, *params, out);
  }

  for (const auto& section : sections) {
    for (std::size_t i = 0; i < section.items.size(); ++i) {
      bindings::walk_item(section.items[i], indexed(section.path, i), ctx, out);
    }
  }

  document::check_document(tmpl, ctx, out);

  for (const auto& section : sections) {
    bindings::decl::walk_structure(section.items, section.path, out);
    // The null cell marks top-level items, whose keys are not relative to an array element.
    bindings::decl::walk_keys(section.items, KeyScope{ctx, nullptr}, section.path, out);
  }

  // The count starts at 1 for the section's own items.
  for (const auto& section : sections) collect::check_container_depth(section.items, 1, section.path, out);

  check_images(tmpl, out);
  tables::check_tables(tmpl, ctx, out);
  check_repeats(tmpl, ctx, out);

  spans::check_spans(tmpl, out);
  ruby::check_ruby(tmpl, out);
  shapes::check_shape_styles(tmpl, out);
  styles::check_style_names(tmpl, out);
  formats::check_formats(tmpl, out);
  box_keys::check_box_keys(tmpl, out);
  box_keys::check_table_pagination_keys(tmpl, out);
  presence::check_presence(tmpl, ctx.catalog, params, out);

  // This has to follow the last check, or repeats pushed later would stay in the result.
  out.dedup();
  return out;
}

}  // namespace vornask::core::validate
