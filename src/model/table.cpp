/*
 * Reads tables, their columns and their row description from YAML. The field tables nest as the
 * records do: the table's own goes through read_column and read_row_spec, and uses private tables
 * for the header and header groups. A column's cell goes to the container reader, so it can hold
 * further items, tables included. RowSpec::is_empty() afterwards tells whether a row description
 * sets anything.
 */
#include "model/table.hpp"

#include "model/read_fields.hpp"
#include "model/item.hpp"
#include "platform/yaml/record.hpp"
#include "geometry/readers.hpp"
#include "style/readers.hpp"
#include "model/readers.hpp"

namespace vornask::model {

namespace yaml = platform::yaml;

namespace {

// A layer without `when` fails to read, as nothing would select its rows. This table must stand
// before row_spec, which takes it as the element reader of a list.
constexpr auto row_conditional_style = yaml::record<RowConditionalStyle>(
    "RowConditionalStyle", yaml::required("when", &RowConditionalStyle::when, read_mark_binding),
    style_names<RowConditionalStyle>(), style<RowConditionalStyle>());

// The shared helpers cover only the members named `style_names` and `style`, so the alternate pair
// spells out its keys, members and readers.
constexpr auto row_spec = yaml::record<RowSpec>(
    "RowSpec", yaml::optional("minHeight", &RowSpec::min_height, geometry::read_length),
    yaml::optional("height", &RowSpec::height, geometry::read_length), style_names<RowSpec>(),
    style<RowSpec>(), yaml::defaulted("alternateStyleNames", &RowSpec::alternate_style_names, text_list),
    yaml::defaulted("alternateStyle", &RowSpec::alternate_style, style::read_style),
    yaml::defaulted("conditionalStyles", &RowSpec::conditional_styles, yaml::list(row_conditional_style)));

}  // namespace

// One conditional layer makes the row non-empty even when that layer's own style is empty, since
// only the list's size is tested. A member added to RowSpec needs a term here too.
bool RowSpec::is_empty() const {
  return !min_height && !height && style_names.empty() && style->is_empty() && alternate_style_names.empty() &&
         alternate_style->is_empty() && conditional_styles.empty();
}

yaml::Result<RowSpec> read_row_spec(yaml::Input in) { return row_spec(in); }

namespace {

// Every key is optional: which combinations of `data` and `cell` make sense
// is validation's question.
constexpr auto column_record = yaml::record<Column>(
    "Column", id<Column>(), yaml::optional("label", &Column::label, yaml::text),
    yaml::optional("type", &Column::type, keywords<ColumnType>(column_type_keywords)),
    yaml::optional("fit", &Column::fit, read_image_fit), data<Column>(),
    yaml::optional("cell", &Column::cell, read_container_item),
    yaml::optional("width", &Column::width, geometry::read_length), style_names<Column>(),
    style<Column>());

}  // namespace

yaml::Result<Column> read_column(yaml::Input in) { return column_record(in); }

namespace {

// `style` is spelled out because this member is an Owned, which can be empty, while the other
// records here hold a Defaulted style.
constexpr auto table_header_spec = yaml::record<TableHeaderSpec>(
    "TableHeaderSpec", yaml::optional("height", &TableHeaderSpec::height, geometry::read_length),
    style_names<TableHeaderSpec>(), yaml::optional("style", &TableHeaderSpec::style, style::read_style),
    yaml::optional("visuallyHidden", &TableHeaderSpec::visually_hidden, yaml::boolean));

// The span is kept as written, however large; layout cuts it at the last
// column.
constexpr auto header_group = yaml::record<HeaderGroup>(
    "HeaderGroup", yaml::optional("label", &HeaderGroup::label, yaml::text),
    yaml::required("span", &HeaderGroup::span, yaml::usize), style_names<HeaderGroup>(),
    style<HeaderGroup>());

// `header` is optional but `row` is defaulted: a missing header stays distinct from an empty one,
// while a missing row gives a RowSpec whose is_empty() is true. `cellPadding` is a bare number,
// whereas heights and widths go through read_length.
constexpr auto table_item = yaml::record<TableItem>(
    "TableItem", id<TableItem>(), visible<TableItem>(), box<TableItem>(),
    yaml::required("data", &TableItem::data, read_binding),
    yaml::required("columns", &TableItem::columns, yaml::list(read_column)),
    yaml::defaulted("row", &TableItem::row, read_row_spec),
    yaml::optional("autoPageBreak", &TableItem::auto_page_break, yaml::boolean),
    yaml::optional("repeatHeader", &TableItem::repeat_header, yaml::boolean),
    yaml::optional("keepTogether", &TableItem::keep_together, yaml::boolean),
    yaml::optional("emptyBehavior", &TableItem::empty_behavior,
                   keywords<EmptyBehavior>(empty_behavior_keywords)),
    yaml::optional("header", &TableItem::header, table_header_spec),
    yaml::defaulted("headerGroups", &TableItem::header_groups, yaml::list(header_group)),
    yaml::optional("mergeEmptyCells", &TableItem::merge_empty_cells, yaml::boolean),
    yaml::optional("cellPadding", &TableItem::cell_padding, yaml::f64), style_names<TableItem>(),
    style<TableItem>());

}  // namespace

yaml::Result<TableItem> read_table_item(yaml::Input in) { return table_item(in); }

}  // namespace vornask::model
