/*
 * Turns one declared table into Markdown text. The column headers form the first line, and every
 * row then gives one line whose cells are looked up in the row, its keys or the severity registry.
 * Cells that cannot be filled are gathered over the whole table, so one run reports them all, and
 * a single one is enough to withhold the text.
 */
#include "authoring/reference/tables/render.hpp"

#include <optional>

namespace vornask::authoring::reference::tables::render {

namespace {

// Every cell brings its own closing bar, and an empty one adds no text: the cells "a" and "" give
// "| a | |".
void append_line(std::string& out, const std::vector<std::string>& cells) {
  out += '|';
  for (const auto& cell : cells) {
    const std::string shown = escape(cell);
    if (!shown.empty()) {
      out += ' ';
      out += shown;
    }
    out += " |";
  }
}

// A label replaces the keys entirely. Without one, the keys x and y become `x` / `y`.
std::string keys_text(const spec::Row& row) {
  if (row.label) return *row.label;
  std::string out;
  for (const auto& key : row.keys) {
    if (!out.empty()) out += " / ";
    out += '`';
    out += key;
    out += '`';
  }
  return out;
}

// Text authored under the column's header wins over the column's declared origin, and it counts as
// filled even when it is empty.
std::optional<std::string> cell_text(const spec::Row& row, const spec::Column& column,
                                     const registry::Registry& registry) {
  if (const auto it = row.cells.find(column.header); it != row.cells.end()) return it->second;
  switch (column.from) {
    case spec::Cell::key: return keys_text(row);
    case spec::Cell::severity: {
      if (row.keys.empty()) return std::nullopt;
      // The first key alone decides the severity; further keys of the row are not looked up.
      const auto it = registry.find(row.keys.front());
      if (it == registry.end()) return std::nullopt;
      return it->second;
    }
    case spec::Cell::authored: break;
  }
  return std::nullopt;
}

}  // namespace

std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // A bare bar would end the cell and a raw line feed would end the row.
    if (c == '|') {
      out += "\\|";
    } else if (c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::expected<std::string, std::vector<Missing>> render(std::string_view id, const spec::Table& table,
                                                        const registry::Registry& registry) {
  std::string out;
  std::vector<std::string> cells;
  for (const auto& column : table.columns) cells.push_back(column.header);
  append_line(out, cells);
  out += "\n|";
  for (std::size_t i = 0; i < table.columns.size(); ++i) out += " --- |";

  std::vector<Missing> missing;
  for (const auto& row : table.rows) {
    cells.clear();
    for (const auto& column : table.columns) {
      auto text = cell_text(row, column, registry);
      if (!text) missing.push_back({std::string(id), std::string(row.name()), column.header});
      // The empty substitute keeps later cells under their own columns while the loop goes on
      // looking for gaps.
      cells.push_back(text.value_or(std::string()));
    }
    out += '\n';
    append_line(out, cells);
  }
  if (!missing.empty()) return std::unexpected(std::move(missing));
  return out;
}

}  // namespace vornask::authoring::reference::tables::render
