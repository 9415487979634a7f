// The tables spec held against the reference catalog and the diagnostic
// registry. The audit reports every disagreement and never fails.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/reference/json_text.hpp"
#include "authoring/reference/tables/registry.hpp"
#include "authoring/reference/tables/spec.hpp"

namespace vornask::authoring::reference::tables::audit {

struct Problem {
  enum class Kind : std::uint8_t {
    NoSuchNode,             // table, node
    NoNode,                 // table
    NoSuchCode,             // table, code
    CodeInNoTable,          // code
    NoSuchKey,              // table, key
    KeyNotCovered,          // table, key
    StaleOmission,          // table, key
    OmissionWithoutReason,  // table, key
    SubsetWithoutText,      // table
    OverrideWithoutReason,  // table, row
    Underivable,            // table, row, column
  };

  Kind kind = Kind::NoNode;
  std::string table;
  std::string name;    // the node, code, key or row the problem names
  std::string column;  // Underivable only

  std::string text() const;

  friend bool operator==(const Problem&, const Problem&) = default;
};

// Every problem, table by table in id order, then the registry codes that
// no diagnostics table lists.
std::vector<Problem> audit(const json::Value& catalog, const spec::Tables& tables,
                           const registry::Registry& registry);

// The catalog schema of a node: a def by name, or "Def.branch" for the
// discriminated branch of a def's `oneOf`; null when there is none.
const json::Value* node_schema(const json::Value& catalog, std::string_view node);

// Appends the cell problems of one row: an override of a derivable cell
// without a reason, and authored columns the row leaves empty.
void row_cells(std::string_view id, std::span<const spec::Column> columns, const spec::Row& row,
               std::vector<Problem>& problems);

}  // namespace vornask::authoring::reference::tables::audit
