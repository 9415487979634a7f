/*
 * Looks up the style names used anywhere in the section lists in the template's registry and
 * reports those it does not hold. walk_style_names goes through a list of items and calls itself
 * again, through check_table and check_holder, for the items nested in them. An owner's own names
 * are checked before those of its nested items, and the path is extended at each step down, so a
 * finding points at the exact owner.
 */
#include "validate/styles.hpp"

#include "validate/paths.hpp"
#include "validate/report.hpp"

namespace vornask::validate {

using model::Item;
using model::ItemKind;

namespace {

void check_table(const model::TableItem& table, const std::string& path, const Registry& registry,
                 Diagnostics& out) {
  check_names(table.style_names, path, registry, out);
  check_names(table.row.style_names, joined(path, ".row"), registry, out);
  check_names(table.row.alternate_style_names, joined(path, ".row.alternate"), registry, out);
  const auto& conditions = table.row.conditional_styles;
  // Goes over every condition, without the cap that the table checks put on row conditions.
  for (std::size_t k = 0; k < conditions.size(); ++k) {
    check_names(conditions[k].style_names, indexed(joined(path, ".row.conditionalStyles"), k), registry, out);
  }
  if (table.header) check_names(table.header->style_names, joined(path, ".header"), registry, out);
  for (std::size_t j = 0; j < table.columns.size(); ++j) {
    const auto& column = table.columns[j];
    const std::string at = indexed(joined(path, ".columns"), j);
    check_names(column.style_names, at, registry, out);
    // Only a cell holds nested items; for other columns the column's own names are all there is.
    if (!column.cell) continue;
    check_names(column.cell->style_names, at + ".cell", registry, out);
    walk_style_names(column.cell->items, at + ".cell.items", registry, out);
  }
}

// A container, a repeat's cell or a repeat flow's card at `at`, then its
// items.
void check_holder(const model::ContainerItem& holder, const std::string& at, const Registry& registry,
                  Diagnostics& out) {
  check_names(holder.style_names, at, registry, out);
  walk_style_names(holder.items, at + ".items", registry, out);
}

}  // namespace

void check_style_names(const model::Template& t, Diagnostics& out) {
  // Only the finding is wanted here, so the returned count is dropped. The lookups below use the
  // whole registry, so with more than 256 styles every defined name still resolves. The registry
  // belongs to no item, hence no path.
  examined(DiagnosticCode::too_many_styles, t.styles.size(), max_styles, std::nullopt, out);
  for (const auto& section : t.sections.item_lists()) walk_style_names(section.items, section.path, t.styles, out);
}

void walk_style_names(std::span<const Item> items, std::string_view path, const Registry& registry, Diagnostics& out) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const std::string at = indexed(path, i);
    switch (item.kind()) {
      case ItemKind::text: {
        const auto& text = item.get<model::TextItem>();
        check_names(text.style_names, at, registry, out);
        for (std::size_t j = 0; j < text.spans.size(); ++j) {
          check_names(text.spans[j].style_names, indexed(at + ".spans", j), registry, out);
        }
        if (text.mark) check_names(text.mark->style_names, at + ".mark", registry, out);
        break;
      }
      case ItemKind::table:
        check_table(item.get<model::TableItem>(), at, registry, out);
        break;
      case ItemKind::container:
        check_holder(item.get<model::ContainerItem>(), at, registry, out);
        break;
      case ItemKind::repeat:
        // The names checked are those of the cell, so the path names the cell and not the repeat.
        check_holder(item.get<model::RepeatItem>().cell, at + ".cell", registry, out);
        break;
      case ItemKind::repeat_flow:
        check_holder(item.get<model::RepeatFlowItem>().item, at + ".item", registry, out);
        break;
      default:
        // The test is made at compile time for each item type, so a type without style_names adds
        // no code. A new kind that has the member is covered here, but one with nested items needs
        // its own case, since nothing below it is walked.
        item.visit([&](const auto& r) {
          if constexpr (requires { r.style_names; }) check_names(r.style_names, at, registry, out);
        });
        break;
    }
  }
}

void check_names(const std::vector<std::string>& names, std::string_view owner, const Registry& registry,
                 Diagnostics& out) {
  // The cap applies to each owner separately: of 20 names on one item, the first 16 are looked up.
  const std::size_t n = examined(DiagnosticCode::too_many_style_names, names.size(), max_style_names, owner, out);
  for (std::size_t i = 0; i < n; ++i) {
    if (registry.contains(names[i])) continue;
    out.push(Diagnostic::new_(DiagnosticCode::undefined_style_name)
                 .arg("name", diagnostics::sanitize_marked(names[i], quoted_name_chars))
                 .with_path(owner));
  }
}

}  // namespace vornask::validate
