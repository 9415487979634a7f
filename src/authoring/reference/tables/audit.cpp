/*
 * Compares the tables spec with the catalog and the registry and collects the disagreements as
 * problems. Diagnostics tables have their row keys looked up in the registry; other tables have
 * theirs looked up among the properties of a catalog node, chosen by the table's coverage. Both
 * kinds pass their rows through `row_cells`. Codes found in diagnostics tables gather in one set
 * across all tables, so the registry can be checked for unlisted codes only after the last table.
 */
#include "authoring/reference/tables/audit.hpp"

#include <set>

#include "authoring/reference/text.hpp"

namespace vornask::authoring::reference::tables::audit {

namespace {

using Kind = Problem::Kind;

std::string ticked(std::string_view s) { return "`" + std::string(s) + "`"; }

// The discriminator of a branch: properties.type.const, when a text.
const std::string* branch_discriminator(const json::Value& branch) {
  const auto* properties = member(branch, "properties");
  const auto* type = properties != nullptr ? member(*properties, "type") : nullptr;
  return type != nullptr ? as_string(member(*type, "const")) : nullptr;
}

// Adds to the set without clearing it, which lets `branch_keys` merge several branches. A null
// schema or one without properties adds nothing.
void add_keys(const json::Value* schema, std::set<std::string>& keys) {
  if (schema == nullptr) return;
  if (const auto* properties = as_object(member(*schema, "properties"))) {
    for (const auto& [key, value] : *properties) keys.insert(key);
  }
}

// Keys of every branch of the def named exactly `node` (coverage none).
std::set<std::string> branch_keys(const json::Value& catalog, std::string_view node) {
  std::set<std::string> keys;
  const auto* defs = member(catalog, "$defs");
  const auto* def = defs != nullptr ? member(*defs, node) : nullptr;
  if (const auto* branches = def != nullptr ? as_array(member(*def, "oneOf")) : nullptr) {
    for (const auto& branch : *branches) add_keys(&branch, keys);
  }
  return keys;
}

// "size.width" gives "size"; without a dot, npos makes `substr` return the whole key.
std::string_view key_head(std::string_view key) { return key.substr(0, key.find('.')); }

}  // namespace

std::string Problem::text() const {
  const std::string id = ticked(table);
  switch (kind) {
    case Kind::NoSuchNode: return id + ": no catalog node " + ticked(name);
    case Kind::NoNode: return id + ": a catalog table with no `node:`";
    case Kind::NoSuchCode: return id + ": the registry has no code " + ticked(name);
    case Kind::CodeInNoTable: return ticked(name) + " is in the registry and in no reference table";
    case Kind::NoSuchKey: return id + ": its node has no key " + ticked(name);
    case Kind::KeyNotCovered: return id + ": " + ticked(name) + " is neither shown nor listed as omitted";
    case Kind::StaleOmission: return id + ": omits " + ticked(name) + ", which the node no longer has";
    case Kind::OmissionWithoutReason: return id + ": omits " + ticked(name) + " with no reason";
    case Kind::SubsetWithoutText: return id + ": declares `coverage: subset` and no `subset:`";
    case Kind::OverrideWithoutReason: return id + ": row " + ticked(name) + " overrides a cell with no `reason:`";
    case Kind::Underivable:
      return id + ": row " + ticked(name) + " supplies no " + ticked(column) + " and none can be derived";
  }
  return id;
}

// Tries the full name first, so a def whose own name contains a dot wins over the branch reading.
// Otherwise "Shape.circle" is cut at its first dot and means the branch of "Shape" whose `type`
// const is "circle". The result points into the catalog.
const json::Value* node_schema(const json::Value& catalog, std::string_view node) {
  const auto* defs = member(catalog, "$defs");
  if (as_object(defs) == nullptr) return nullptr;
  if (const auto* def = member(*defs, node)) return def;
  const auto dot = node.find('.');
  if (dot == std::string_view::npos) return nullptr;
  const auto* def = member(*defs, node.substr(0, dot));
  const auto* branches = def != nullptr ? as_array(member(*def, "oneOf")) : nullptr;
  if (branches == nullptr) return nullptr;
  const std::string_view wanted = node.substr(dot + 1);
  for (const auto& branch : *branches) {
    const auto* discriminator = branch_discriminator(branch);
    if (discriminator != nullptr && *discriminator == wanted) return &branch;
  }
  return nullptr;
}

// Columns fall into two groups: an authored one must have a cell in the row, while any other may
// have one only with a reason.
void row_cells(std::string_view id, std::span<const spec::Column> columns, const spec::Row& row,
               std::vector<Problem>& problems) {
  for (const auto& column : columns) {
    if (column.from == spec::Cell::authored || !row.cells.contains(column.header)) continue;
    if (!row.reason || trim_white_space(*row.reason).empty()) {
      problems.push_back({Kind::OverrideWithoutReason, std::string(id), std::string(row.name()), {}});
    }
    // One reason covers the whole row, so the first overridden cell settles the matter and a row
    // gets at most one such problem.
    break;
  }
  for (const auto& column : columns) {
    if (column.from == spec::Cell::authored && !row.cells.contains(column.header)) {
      problems.push_back({Kind::Underivable, std::string(id), std::string(row.name()), column.header});
    }
  }
}

std::vector<Problem> audit(const json::Value& catalog, const spec::Tables& tables,
                           const registry::Registry& registry) {
  std::vector<Problem> problems;
  std::set<std::string> listed;
  const auto problem = [&](Kind kind, const std::string& table, std::string_view name = {}) {
    problems.push_back({kind, table, std::string(name), {}});
  };

  for (const auto& [id, table] : tables) {
    if (table.source == spec::Source::diagnostics) {
      for (const auto& row : table.rows) {
        for (const auto& key : row.keys) {
          if (registry.contains(key)) {
            listed.insert(key);
          } else {
            problem(Kind::NoSuchCode, id, key);
          }
        }
        row_cells(id, table.columns, row, problems);
      }
      continue;
    }

    if (!table.node) {
      problem(Kind::NoNode, id);
      continue;
    }
    std::set<std::string> node_keys;
    // With coverage none, the keys of all `oneOf` branches are pooled. A def that is missing or
    // has no branches leaves the set empty, so each row key is then reported as unknown rather
    // than the node.
    if (table.coverage == spec::Coverage::none) {
      node_keys = branch_keys(catalog, *table.node);
    } else {
      const auto* schema = node_schema(catalog, *table.node);
      if (schema == nullptr) {
        problem(Kind::NoSuchNode, id, *table.node);
        // Without a schema there are no keys to compare, and going on would report every row key
        // and omission as well.
        continue;
      }
      add_keys(schema, node_keys);
    }
    if (table.coverage == spec::Coverage::subset && (!table.subset || trim_white_space(*table.subset).empty())) {
      problem(Kind::SubsetWithoutText, id);
    }
    std::set<std::string> shown;
    for (const auto& row : table.rows) {
      for (const auto& key : row.keys) {
        // Only the top-level key is compared: a row for "size.width" marks "size" as shown. The
        // problem still names the full key.
        const std::string head(key_head(key));
        if (node_keys.contains(head)) {
          shown.insert(head);
        } else {
          problem(Kind::NoSuchKey, id, key);
        }
      }
      row_cells(id, table.columns, row, problems);
    }
    // Omissions are checked under every coverage and compared whole, without cutting at a dot. A
    // stale one is not also reported for lacking a reason.
    for (const auto& [key, reason] : table.omitted) {
      if (!node_keys.contains(key)) {
        problem(Kind::StaleOmission, id, key);
      } else if (trim_white_space(reason).empty()) {
        problem(Kind::OmissionWithoutReason, id, key);
      }
    }
    // Only full coverage demands that each node key be shown or omitted; for other tables, keys
    // left out are no problem.
    if (table.coverage == spec::Coverage::full) {
      for (const auto& key : node_keys) {
        if (!shown.contains(key) && !table.omitted.contains(key)) problem(Kind::KeyNotCovered, id, key);
      }
    }
  }

  // Runs after all tables because any diagnostics table may list a code. The problem has no table,
  // so that field stays empty.
  for (const auto& [code, severity] : registry) {
    if (!listed.contains(code)) problems.push_back({Kind::CodeInNoTable, {}, code, {}});
  }
  return problems;
}

}  // namespace vornask::authoring::reference::tables::audit
