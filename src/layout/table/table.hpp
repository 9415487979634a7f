// Tables: the rows from the bound array, the column widths, the row
// geometry, and the rows built as atoms (header-group row, header row, one
// per element) that a bounded table stacks and a flow-body table places.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "layout/engine/ctx.hpp"
#include "layout/table/border.hpp"
#include "model/table.hpp"
#include "parse/params.hpp"
#include "style/enums.hpp"

namespace vornask::layout::table {

inline constexpr double default_min_row_height = 24;
inline constexpr double default_cell_padding = 4;
inline constexpr std::string_view header_background = "#ededed";

struct RowGeom {
  std::optional<double> row_height{};     // fixed height of every data row
  std::optional<double> header_height{};  // fixed height of the header rows
  double min_height = default_min_row_height;
  double cell_padding = default_cell_padding;
};

struct TableGeom {
  RowGeom row{};
  GridBorder grid{};
  std::vector<double> widths{};  // final, in column order
  double x = 0;                  // left edge of the first column
  std::optional<style::VerticalAlign> valign{};  // authored on the table itself
};

// How a cell is named in item paths, and whether it gets an entry.
struct CellPath {
  enum class Kind : std::uint8_t { column, header_group, filler };
  Kind kind = Kind::column;
  std::size_t index = 0;
  // "columns[i]", "headerGroups[g]", or none for a filler.
  std::optional<std::string> segment() const;
  // Appends the segment to `out`; false, appending nothing, for a filler.
  bool append_segment(std::string& out) const;
};

struct TextCell {
  std::string text{};
};
struct QrCell {
  std::string text{};
};
struct ImageCell {
  std::string key{};
  model::ImageFit fit = model::ImageFit::contain;
};
struct ItemsCell {
  Scope scope{};
  const model::ContainerItem* container = nullptr;
};
using CellContent = std::variant<TextCell, QrCell, ImageCell, ItemsCell>;

struct Cell {
  CellPath path{};
  ComputedStyle style{};  // its vertical alignment is the cell's final one
  std::optional<std::string> id{};
  CellContent content{};
  double width = 0;
};

// The elements of the bound array, borrowed from the params; none when the
// table is refused (not an array, or empty under `collapse`).
using Rows = std::span<const parse::Value>;
std::optional<Rows> table_rows(Ctx& ctx, const model::TableItem& item);

// One per column: the declared width resolved against the region, or none
// for an auto column.
std::vector<std::optional<double>> column_widths(Ctx& ctx, std::span<const model::Column> columns,
                                                 const Region& region);
// Auto columns share what the declared ones leave, never below 0.
std::vector<double> final_widths(std::span<const std::optional<double>> declared, double region_width);

RowGeom row_geom(Ctx& ctx, const model::TableItem& item, const Region& region);

// What a data row is built for: to be placed, or only for the diagnostics
// it raises (a row the table can no longer place), its geometry dropped, so
// its text need not be broken into lines where that changes none of them.
enum class RowUse : std::uint8_t { placed, checked };

// The rows of a table as atoms without geometry (x on the page, y from the
// row's top): the geometry over the column region and the header rows when
// it is made, then each data row when asked for, so a table need hold no
// more rows than it places at once. Rows are built under the table's own
// style, which replaces the base style for the builder's life.
class RowBuilder {
 public:
  RowBuilder(Ctx& ctx, const model::TableItem& item, const Region& columns, Rows rows,
             std::span<const double> widths);
  ~RowBuilder();
  RowBuilder(const RowBuilder&) = delete;
  RowBuilder& operator=(const RowBuilder&) = delete;

  std::size_t size() const { return rows_.size(); }
  // Data row i (in array order, each built once).
  Atom row(std::size_t i, RowUse use = RowUse::placed);

  std::optional<Atom> group{}, header{};
  GridBorder grid{};
  double width = 0;  // the sum of the column widths

 private:
  Ctx& ctx_;
  const model::TableItem& item_;
  Rows rows_;
  TableGeom geom_;
  ComputedStyle base_;  // the context's base style, restored at the end
};

// The row builders.
Atom table_row_atom(Ctx& ctx, const model::TableItem& item, const TableGeom& geom, const parse::Value& row,
                    std::size_t index, RowUse use = RowUse::placed);
std::optional<Atom> table_header_atom(Ctx& ctx, const model::TableItem& item, const TableGeom& geom);
std::optional<Atom> header_group_atom(Ctx& ctx, const model::TableItem& item, const TableGeom& geom);
// Measures (unless `height` is given), paints and lays out one row.
Atom row_atom(Ctx& ctx, const TableGeom& geom, std::optional<double> height, std::vector<Cell> cells,
              const ComputedStyle& row_style, bool hidden, RowUse use = RowUse::placed);

// Empty text cells after a non-empty cell widen it instead of standing alone.
std::vector<Cell> merge_empty(std::vector<Cell> cells);

// The entry of a cell: its border box, and its content box inset by the
// padding.
PlacedBox cell_box(std::string path, std::optional<std::string> id, double x, double width, double height,
                   double padding, bool hidden);

}  // namespace vornask::layout::table
