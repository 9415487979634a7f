/*
 * Runs the whole validation of a template and gathers the findings in one list. validate builds
 * the catalog from the definitions and hands it on with the formats and params in a
 * BindingContext. check_items then visits the items in one walk, sorting its findings into
 * separate lists. validate moves those lists into the result between the checks that do their own
 * walking, so the sequence of statements there fixes the order of the report.
 */
#include "validate/validate.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
#include "model/walk.hpp"
#include "validate/tables.hpp"

namespace vornask::validate {

namespace {

void check_image(const model::ImageItem& image, std::string_view path, Diagnostics& out) {
  // Exactly one of the two sources must be set; neither and both are separate findings.
  if (!image.src && !image.data) {
    out.push(Diagnostic::new_(DiagnosticCode::image_source_missing).with_path(path));
  } else if (image.src && image.data) {
    out.push(Diagnostic::new_(DiagnosticCode::image_source_conflict).with_path(path));
  }
}

void check_repeat(const Item& item, const std::string& path, const BindingContext& ctx, Diagnostics& out) {
  // Only for repeats and repeat flows: front() and the dereference of `element` below rely on the
  // item having a nested list with an element key. The list is moved into a local, which keeps
  // what `data` refers to alive for the whole function.
  const model::NestedList list = std::move(model::nested_lists(item, path).front());
  const std::string_view data = *list.element;
  if (const parse::Catalog* catalog = ctx.catalog) {
    // Only an array has elements for the cell's bindings to resolve against, so in the other two
    // cases the bindings are left alone and just the key is reported.
    if (catalog->is_array(data)) {
      const CellContext cell{data, *catalog, ctx};
      check_cell_bindings(list.items, cell, list.path, out);
    } else if (catalog->scalar(data) != nullptr) {
      out.push(not_an_array(data, path));
    } else {
      out.push(unknown_data_key(data, definitions_source, path));
    }
  }
  check_array_params(ctx.params, data, item.kind_name(), path, out);
}

// The checks that look at one item at a time, its nested lists aside, share
// one walk of every item. Each keeps its findings apart, so that they reach
// the report in the order the checks run in.
struct ItemFindings {
  std::vector<Diagnostics> structure;  // one per section list
  Diagnostics images;
  Diagnostics repeats;
  Diagnostics spans;
  Diagnostics ruby;
  Diagnostics shapes;
  Diagnostics box_keys;
  Diagnostics presence;
};

ItemFindings check_items(std::span<const model::SectionItems> sections, const BindingContext& ctx) {
  ItemFindings f;
  // Makes a list for every section up front, even one without items, because validate later picks
  // them by the same section index.
  f.structure.resize(sections.size());
  PresenceCtx presence{f.presence, ctx.catalog, ctx.params};
  for (std::size_t s = 0; s < sections.size(); ++s) {
    Diagnostics& structure = f.structure[s];
    // Items directly in a section lie in no repeated element, so the walk starts with none. Of the
    // checks below, only the presence check uses the element.
    model::walk_items(sections[s].items, sections[s].path, std::nullopt,
                      [&](const Item& item, const std::string& path, std::optional<std::string_view> element) {
                        check_item_structure(item, path, structure);
                        if (const auto* image = item.get_if<model::ImageItem>()) check_image(*image, path, f.images);
                        if (item.kind() == model::ItemKind::repeat || item.kind() == model::ItemKind::repeat_flow) {
                          check_repeat(item, path, ctx, f.repeats);
                        }
                        check_item_spans(item, path, f.spans);
                        check_item_ruby(item, path, f.ruby);
                        check_shape_style(item, path, f.shapes);
                        check_item_box_keys(item, path, f.box_keys);
                        presence.check_item(item, path, element);
                      });
  }
  return f;
}

}  // namespace

void check_array_params(const parse::Value* params, std::string_view key, std::string_view label,
                        std::string_view path, Diagnostics& out) {
  if (params == nullptr) return;
  const parse::Value* found = parse::resolve_path(*params, key);
  if (found == nullptr) {
    // A key that leads nowhere and a value of the wrong kind are told apart. An empty array
    // passes, as only the kind of the value is tested.
    out.push(missing_data(joined(label, " data "), key, path));
  } else if (!std::holds_alternative<platform::json::Array>(found->v)) {
    out.push(not_an_array(key, path));
  }
}

Diagnostics validate(const parse::Definitions* definitions, const model::Template& tmpl,
                     const parse::Value* params) {
  Diagnostics out;

  // Must outlive `ctx`, which keeps a pointer into it. It stays unset only when there are no
  // definitions; empty ones still produce a catalog, so the key checks run against it.
  std::optional<parse::Catalog> catalog;
  if (definitions != nullptr) {
    catalog = parse::Catalog::from_definitions(*definitions);
    if (definitions->properties.empty()) out.push(Diagnostic::new_(DiagnosticCode::empty_definitions));
  }
  const BindingContext ctx{tmpl.formats, catalog ? &*catalog : nullptr, params};
  const auto sections = tmpl.sections.item_lists();

  // Runs first, but its findings are held back until their place in the order below.
  ItemFindings items = check_items(sections, ctx);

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

  // Pairs the lists by section: with two sections the order is structure 0, keys 0, structure 1,
  // keys 1.
  for (std::size_t s = 0; s < sections.size(); ++s) {
    out.extend(std::move(items.structure[s]));
    walk_keys(sections[s].items, KeyScope{ctx, nullptr}, sections[s].path, out);
  }

  for (const auto& section : sections) check_container_depth(section.items, 1, section.path, out);

  // From here on each list is moved out once, at the place its check has in the report. Moving one
  // of these lines reorders the findings, and a list must not be read again afterwards.
  out.extend(std::move(items.images));
  check_tables(tmpl, ctx, out);
  out.extend(std::move(items.repeats));

  out.extend(std::move(items.spans));
  out.extend(std::move(items.ruby));
  out.extend(std::move(items.shapes));
  check_style_names(tmpl, out);
  check_formats(tmpl, out);
  out.extend(std::move(items.box_keys));
  check_table_pagination_keys(tmpl, out);
  out.extend(std::move(items.presence));

  // Has to come after the last step, so that equal findings raised by different steps are caught
  // too.
  out.dedup();
  return out;
}

}  // namespace vornask::validate
