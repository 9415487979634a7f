/*
 * Finds box keys that have no effect on the item carrying them, and pagination keys on tables
 * outside the flow body's own list. The item check looks at the single item it is given and leaves
 * the walk to its caller; the table check walks the section lists itself. An item whose box lays
 * out children is tested for grid keys only, and other items for layout keys of every sort.
 */
#include "validate/box_keys.hpp"

#include <optional>

#include "validate/collect.hpp"
#include "validate/report.hpp"

namespace vornask::validate {

using geometry::OptBox;
using model::Item;
using model::ItemKind;

namespace {

bool sets_grid_keys(const OptBox& box) { return box.columns || box.rows || box.column_gap || box.row_gap; }

bool sets_layout_keys(const OptBox& box) {
  return box.type || box.direction || box.gap || box.align_items || box.justify_content || sets_grid_keys(box);
}

// The box that lays out an item's children: a container's own, a repeat's
// cell's or a repeat flow's card's.
const model::Owned<OptBox>* children_box(const Item& item) {
  switch (item.kind()) {
    case ItemKind::container: return &item.get<model::ContainerItem>().box;
    case ItemKind::repeat: return &item.get<model::RepeatItem>().cell.box;
    case ItemKind::repeat_flow: return &item.get<model::RepeatFlowItem>().item.box;
    default: return nullptr;
  }
}

// The box of a kind that has no children to lay out.
std::optional<const OptBox*> leaf_box(const Item& item) {
  switch (item.kind()) {
    case ItemKind::table:
    case ItemKind::line:
    case ItemKind::page_break: return std::nullopt;
    case ItemKind::rect: return &*item.get<model::RectItem>().box;
    default: break;
  }
  // A null pointer stands for a box that is not set and nullopt for a kind without one; the caller
  // skips both.
  return item.visit([](const auto& r) -> std::optional<const OptBox*> {
    if constexpr (requires { r.box.get(); }) {
      return r.box ? r.box.get() : nullptr;
    } else {
      return std::nullopt;
    }
  });
}

}  // namespace

void check_item_box_keys(const Item& item, std::string_view path, Diagnostics& out) {
  if (const auto* box = children_box(item)) {
    // A box without a type differs from grid as well, so `columns` on an untyped box is reported
    // too.
    if (*box && sets_grid_keys(**box) && (*box)->type != geometry::BoxType::grid) {
      out.push(Diagnostic::new_(DiagnosticCode::grid_key_ignored).with_path(path));
    }
    // Leaves even when nothing was found: in the leaf check below, a container's rightful `gap` or
    // `direction` would be reported.
    return;
  }
  const auto box = leaf_box(item);
  if (box && *box && sets_layout_keys(**box)) {
    out.push(Diagnostic::new_(DiagnosticCode::layout_key_on_leaf).with_path(path));
  }
}

void check_table_pagination_keys(const model::Template& t, Diagnostics& out) {
  const bool flow_body = t.sections.body.kind() == model::BodyKind::flow;
  for (const auto& section : t.sections.item_lists()) {
    // The other section lists are walked as well, so a flow body is not enough: the list must also
    // be the body's own.
    const bool flow_list = flow_body && section.path == model::body_items_path;
    walk_container_items(section.items, section.path, [&](const Item& item, const std::string& path, bool top) {
      const auto* table = item.get_if<model::TableItem>();
      // Only direct items of the flow body's list are exempt. A table inside a container there has
      // `top` false and is still reported.
      if (table == nullptr || (top && flow_list)) return;
      const auto& t = *table;
      if (t.repeat_header || t.auto_page_break || t.keep_together) {
        out.push(Diagnostic::new_(DiagnosticCode::table_pagination_key_ignored).with_path(path));
      }
    });
  }
}

}  // namespace vornask::validate
