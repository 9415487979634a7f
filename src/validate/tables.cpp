/*
 * Checks each collected table in turn: its keys against the catalog, the content of its columns,
 * the number and scope of its row conditions, and last the params value its data key leads to. The
 * data key decides which array's element fields the columns and conditions are resolved against.
 * Only the key checks need a catalog; the others run without definitions.
 */
#include "validate/tables.hpp"

#include <algorithm>

#include "validate/bindings/bindings.hpp"
#include "validate/bindings/cell.hpp"
#include "validate/collect.hpp"
#include "validate/equals.hpp"
#include "validate/paths.hpp"
#include "validate/report.hpp"
#include "validate/validate.hpp"

namespace vornask::validate {

using model::BindingScope;
using model::TableItem;
using model::ColumnType;

namespace {

std::string column_path(std::string_view table_path, std::size_t j) { return indexed(joined(table_path, ".columns"), j); }
std::string condition_path(std::string_view table_path, std::size_t i) {
  return indexed(joined(table_path, ".row.conditionalStyles"), i);
}

// The cap is reported later in the table's checks.
std::size_t examined_conditions(const TableItem& table) {
  // Keeps check_keys to the conditions check_tables looks at: 20 conditions give 16, 3 give 3.
  return std::min(table.row.conditional_styles.size(), max_row_conditions);
}

// The data key, column bindings and row conditions against the catalog.
void check_keys(const TableItem& table, const std::string& path, const parse::Catalog& catalog,
                const BindingContext& ctx, Diagnostics& out) {
  const std::string& data = table.data.key;
  // An unknown key or one that is not an array ends the key checks. There are then no element
  // fields to look in, and every column would add a finding for the same mistake.
  if (!catalog.contains(data)) {
    out.push(unknown_data_key(data, definitions_source, path));
    return;
  }
  if (!catalog.is_array(data)) {
    out.push(not_an_array(data, path));
    return;
  }
  const std::string element_source = array_group_source(data);
  const CellContext cell{data, catalog, ctx};
  for (std::size_t j = 0; j < table.columns.size(); ++j) {
    const auto& column = table.columns[j];
    const std::string at = column_path(path, j);
    // The cell comes first: when a column has both a cell and data, the data key is not looked up
    // here, and check_columns reports the conflict.
    if (column.cell) {
      check_cell_bindings(column.cell->items, cell, at + ".cell.items", out);
    } else if (column.data && column.data->scope == BindingScope::document) {
      check_binding(ctx, *column.data, at, out);
    } else if (column.data && catalog.array_field(data, column.data->key) == nullptr) {
      out.push(unknown_data_key(column.data->key, element_source, at));
    }
  }
  for (std::size_t i = 0; i < examined_conditions(table); ++i) {
    const auto& when = table.row.conditional_styles[i].when;
    const std::string at = condition_path(path, i);
    // The scope of `when` plays no part: the key is looked up under the table's data key, and
    // check_tables reports a document scope as ignored.
    const Target target = resolve_reported(catalog, data, when.key, at, out);
    check_target(target, when.equals, row_condition_codes, when.key, at, out);
  }
}

void check_columns(const TableItem& table, const std::string& path, Diagnostics& out) {
  for (std::size_t j = 0; j < table.columns.size(); ++j) {
    const auto& column = table.columns[j];
    const std::string at = column_path(path, j);
    if (!column.cell) {
      if (!column.data) {
        out.push(Diagnostic::new_(DiagnosticCode::column_content_missing).with_path(at));
      } else if (column.fit && column.type != ColumnType::image) {
        out.push(Diagnostic::new_(DiagnosticCode::ignored_column_key).with_path(at));
      }
      continue;
    }
    const auto conflict = [&](std::string_view key) {
      out.push(Diagnostic::new_(DiagnosticCode::column_content_conflict).arg("key", key).with_path(at));
    };
    // Each key is tested on its own, so a cell column with data, type and fit gives three
    // findings.
    if (column.data) conflict("data");
    if (column.type) conflict("type");
    if (column.fit) conflict("fit");
  }
}

}  // namespace

void check_tables(const model::Template& t, const BindingContext& ctx, Diagnostics& out) {
  for (const TableRef& ref : collect_tables(t)) {
    const TableItem& table = *ref.item;
    if (ctx.catalog != nullptr) check_keys(table, ref.path, *ctx.catalog, ctx, out);
    check_columns(table, ref.path, out);
    const auto& conditions = table.row.conditional_styles;
    const std::size_t n =
        examined(DiagnosticCode::too_many_row_conditions, conditions.size(), max_row_conditions, ref.path, out);
    for (std::size_t i = 0; i < n; ++i) {
      const auto& when = conditions[i].when;
      if (when.scope == BindingScope::document) {
        out.push(Diagnostic::new_(DiagnosticCode::row_condition_scope_ignored)
                     .arg("key", when.key)
                     .with_path(condition_path(ref.path, i)));
      }
    }
    // Independent of the catalog, so a key that check_keys refused is still looked up in the
    // params.
    check_array_params(ctx.params, table.data.key, "table", ref.path, out);
  }
}

}  // namespace vornask::validate
