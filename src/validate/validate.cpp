#include "validate/validate.hpp"

#include <optional>

#include "validate/bindings/bindings.hpp"
#include "validate/bindings/cell.hpp"
#include "validate/bindings/decl.hpp"
#include "validate/box_keys.hpp"
#include "validate/collect.hpp"
#include "validate/deprecated.hpp"
#include "validate/document.hpp"
#include "validate/formats.hpp"
#include "validate/paths.hpp"
#include "validate/presence.hpp"
#include "validate/report.hpp"
#include "validate/ruby.hpp"
#include "validate/schema.hpp"
#include "validate/shapes.hpp"
#include "validate/spans.hpp"
#include "validate/styles.hpp"
#include "validate/tables.hpp"

namespace vornask::validate {

namespace {

void check_images(const model::Template& t, Diagnostics& out) {
  for (const auto& [path, image] : collect_images(t)) {
    if (!image->src && !image->data) {
      out.push(Diagnostic::new_(DiagnosticCode::image_source_missing).with_path(path));
    } else if (image->src && image->data) {
      out.push(Diagnostic::new_(DiagnosticCode::image_source_conflict).with_path(path));
    }
  }
}

void check_repeats(const model::Template& t, const BindingContext& ctx, Diagnostics& out) {
  for (const RepeatRef& repeat : collect_repeats(t)) {
    if (const parse::Catalog* catalog = ctx.catalog) {
      if (catalog->is_array(repeat.data)) {
        const CellContext cell{repeat.data, *catalog, ctx};
        check_cell_bindings(repeat.items, cell, repeat.items_path, out);
      } else if (catalog->scalar(repeat.data) != nullptr) {
        out.push(not_an_array(repeat.data, repeat.path));
      } else {
        out.push(unknown_data_key(repeat.data, definitions_source, repeat.path));
      }
    }
    check_array_params(ctx.params, repeat.data, repeat.kind, repeat.path, out);
  }
}

}  // namespace

void check_array_params(const parse::Value* params, std::string_view key, std::string_view label,
                        std::string_view path, Diagnostics& out) {
  if (params == nullptr) return;
  const parse::Value* found = parse::resolve_path(*params, key);
  if (found == nullptr) {
    out.push(missing_data(joined(label, " data "), key, path));
  } else if (!std::holds_alternative<platform::json::Array>(found->v)) {
    out.push(not_an_array(key, path));
  }
}

Diagnostics validate(const parse::Definitions* definitions, const model::Template& tmpl,
                     const parse::Value* params) {
  Diagnostics out;

  std::optional<parse::Catalog> catalog;
  if (definitions != nullptr) {
    catalog = parse::Catalog::from_definitions(*definitions);
    if (definitions->properties.empty()) out.push(Diagnostic::new_(DiagnosticCode::empty_definitions));
  }
  const BindingContext ctx{tmpl.formats, catalog ? &*catalog : nullptr, params};
  const auto sections = tmpl.sections.item_lists();

  check_deprecated(tmpl, out);

  if (definitions != nullptr) {
    check_definitions_quality(*definitions, out);
    if (params != nullptr) check_params_schema(*definitions, *params, out);
  }

  for (const auto& section : sections) {
    for (std::size_t i = 0; i < section.items.size(); ++i) {
      walk_item(section.items[i], indexed(section.path, i), ctx, out);
    }
  }

  check_document(tmpl, ctx, out);

  for (const auto& section : sections) {
    walk_structure(section.items, section.path, out);
    walk_keys(section.items, KeyScope{ctx, nullptr}, section.path, out);
  }

  for (const auto& section : sections) check_container_depth(section.items, 1, section.path, out);

  check_images(tmpl, out);
  check_tables(tmpl, ctx, out);
  check_repeats(tmpl, ctx, out);

  check_spans(tmpl, out);
  check_ruby(tmpl, out);
  check_shape_styles(tmpl, out);
  check_style_names(tmpl, out);
  check_formats(tmpl, out);
  check_box_keys(tmpl, out);
  check_table_pagination_keys(tmpl, out);
  check_presence(tmpl, ctx.catalog, params, out);

  out.dedup();
  return out;
}

}  // namespace vornask::validate
