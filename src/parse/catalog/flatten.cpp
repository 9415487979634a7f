/*
 * Sorts the nodes of a schema tree into the two catalog tables. Objects outside arrays dissolve
 * into dotted prefixes, leaves become scalars, and an array met as a property becomes a group.
 * Inside an array, collect_row gathers the element's leaves under relative keys and queues the
 * arrays it meets, which flatten_array then stores under their full paths. Writing a path a second
 * time replaces the earlier entry.
 */
#include "parse/catalog/flatten.hpp"

namespace vornask::parse {

std::string join(std::string_view parent, std::string_view key) {
  std::string out;
  out.reserve(parent.size() + 1 + key.size());
  out.append(parent).append(1, '.').append(key);
  return out;
}

FieldSpec spec_from(const Schema& node) {
  FieldSpec spec;
  spec.field_type = node.field_type();
  for (const auto& variant : node.display_formats) spec.display_formats.push_back(variant.id);
  if (node.enum_) {
    for (const auto& entry : *node.enum_) {
      spec.enum_values.push_back(entry.value());
      const auto* pair = entry.labeled();
      // A string with `format: date` maps to the date type, so its labels are dropped here while
      // its enum values are kept.
      if (pair && spec.field_type == FieldType::string) spec.labels.emplace_back(pair->value, pair->label);
    }
  }
  spec.currency = node.currency;
  spec.unit = node.unit;
  spec.display_format = node.display_format;
  spec.placeholder = node.placeholder;
  spec.precision = node.precision;
  return spec;
}

void flatten(const std::string& path, const Schema& node, Catalog& catalog) {
  switch (node.type) {
    case SchemaType::object:
      for (const auto& [key, child] : node.properties) flatten(join(path, key), child, catalog);
      return;
    case SchemaType::array:
      flatten_array(path, node, catalog);
      return;
    default:
      catalog.scalars.insert_or_assign(path, spec_from(node));
      return;
  }
}

// With no `items`, or with `items` that is itself an array, the element stays Opaque and nothing
// beneath it is catalogued.
void flatten_array(const std::string& path, const Schema& node, Catalog& catalog) {
  ArrayGroup group;
  Pending pending;
  if (node.items) {
    const Schema& items = *node.items;
    if (items.type == SchemaType::object) {
      group.element.kind = ArrayElement::Kind::Object;
      collect_row(std::nullopt, items, group, pending);
    } else if (items.type != SchemaType::array) {
      group.element.kind = ArrayElement::Kind::Scalar;
      group.element.scalar = spec_from(items);
    }
  }
  catalog.arrays.insert_or_assign(path, std::move(group));
  // If rows of `orders` hold an array at `ship.boxes`, that pending key becomes the group
  // `orders.ship.boxes`. The queued pointers refer into the schema tree, which must stay alive and
  // unchanged during the walk.
  for (const auto& [relative, child] : pending) flatten_array(join(path, relative), *child, catalog);
}

void collect_row(std::optional<std::string_view> prefix, const Schema& node, ArrayGroup& group, Pending& pending) {
  for (const auto& [key, child] : node.properties) {
    std::string relative = prefix ? join(*prefix, key) : key;
    switch (child.type) {
      case SchemaType::object:
        collect_row(relative, child, group, pending);
        break;
      case SchemaType::array:
        // Inserted as a copy first, because the next statement moves the string away.
        group.nested_arrays.insert(relative);
        pending.emplace_back(std::move(relative), &child);
        break;
      default:
        group.fields.insert_or_assign(std::move(relative), spec_from(child));
        break;
    }
  }
}

}  // namespace vornask::parse
