// One table of the spec as a Markdown pipe table.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/reference/tables/registry.hpp"
#include "authoring/reference/tables/spec.hpp"

namespace vornask::authoring::reference::tables::render {

// A cell that could not be filled.
struct Missing {
  std::string table;
  std::string row;  // the row's first key, or empty
  std::string column;

  friend bool operator==(const Missing&, const Missing&) = default;
};

// A header line, a separator line and one line per row, joined by line
// feeds with none after the last; or every unfilled cell in row-major order.
std::expected<std::string, std::vector<Missing>> render(std::string_view id, const spec::Table& table,
                                                        const registry::Registry& registry);

// A cell text as a table shows it: "|" escaped, line feeds as blanks.
std::string escape(std::string_view text);

}  // namespace vornask::authoring::reference::tables::render
