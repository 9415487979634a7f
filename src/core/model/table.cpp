/*
 * Reads a table item from YAML by composing smaller records: conditional styles go into the row
 * spec, cell containers into the columns, and these join the header and header groups in the table
 * record. Inner records are defined before the outer ones that use them, as constexpr
 * initialisation needs. The read functions only forward to the records, so a part follows the same
 * rules whether it is read alone or within a table.
 */
#include "core/model/table.hpp"

#include "core/model/fields.hpp"
#include "core/model/item.hpp"
#include "platform/yaml/record.hpp"

namespace vornask::core::template_::table {

namespace yaml = platform::yaml;

namespace row {
namespace {

// `when` is required, so a conditional style without its condition fails to read; the condition
// uses the same kind of binding as marks.
constexpr auto row_conditional_style = yaml::record<RowConditionalStyle>(
    "RowConditionalStyle", yaml::required("when", &RowConditionalStyle::when, marks::read_mark_binding),
    fields::style_names<RowConditionalStyle>(), fields::style<RowConditionalStyle>());

// `minHeight` and `height` are independent keys and may both be set. The alternate style has its
// own name list and inline style, stored apart from the base pair.
constexpr auto row_spec = yaml::record<RowSpec>(
    "RowSpec", yaml::optional("minHeight", &RowSpec::min_height, length::read_length),
    yaml::optional("height", &RowSpec::height, length::read_length), fields::style_names<RowSpec>(),
    fields::style<RowSpec>(), yaml::defaulted("alternateStyleNames", &RowSpec::alternate_style_names, fields::text_list),
    yaml::defaulted("alternateStyle", &RowSpec::alternate_style, style::read_style),
    yaml::defaulted("conditionalStyles", &RowSpec::conditional_styles, yaml::list(row_conditional_style)));

}  // namespace

// Optionals are tested for presence and lists for content: a height of zero still makes the spec
// non-empty, while an empty `conditionalStyles` list does not. A new member must be added to this
// test, or a spec that sets only that member would be reported as empty.
bool RowSpec::is_empty() const {
  return !min_height && !height && style_names.empty() && style->is_empty() && alternate_style_names.empty() &&
         alternate_style->is_empty() && conditional_styles.empty();
}

yaml::Result<RowConditionalStyle> read_row_conditional_style(yaml::Input in) { return row_conditional_style(in); }
yaml::Result<RowSpec> read_row_spec(yaml::Input in) { return row_spec(in); }

}  // namespace row

namespace column {
namespace {

// Every key is optional: which combinations of `data` and `cell` make sense
// is validation's question.
constexpr auto column_record = yaml::record<Column>(
    "Column", fields::id<Column>(), yaml::optional("label", &Column::label, yaml::text),
    yaml::optional("type", &Column::type, fields::keywords<ColumnType>(column_type_keywords)),
    yaml::optional("fit", &Column::fit, items::read_image_fit), fields::data<Column>(),
    yaml::optional("cell", &Column::cell, imposition::read_container_item),
    yaml::optional("width", &Column::width, length::read_length), fields::style_names<Column>(),
    fields::style<Column>());

}  // namespace

// Runs for each entry of the table's `columns`. A column's `cell` is a container, whose items can
// themselves be tables, so this reader can be entered again while an outer column is still being
// read.
yaml::Result<Column> read_column(yaml::Input in) { return column_record(in); }

}  // namespace column

namespace {

// `style` is optional here instead of using the shared fields::style, so a header without a style
// can be told from one with an empty style.
constexpr auto table_header_spec = yaml::record<TableHeaderSpec>(
    "TableHeaderSpec", yaml::optional("height", &TableHeaderSpec::height, length::read_length),
    fields::style_names<TableHeaderSpec>(), yaml::optional("style", &TableHeaderSpec::style, style::read_style),
    yaml::optional("visuallyHidden", &TableHeaderSpec::visually_hidden, yaml::boolean));

// The span is kept as written, however large; layout cuts it at the last
// column.
constexpr auto header_group = yaml::record<HeaderGroup>(
    "HeaderGroup", yaml::optional("label", &HeaderGroup::label, yaml::text),
    yaml::required("span", &HeaderGroup::span, yaml::usize), fields::style_names<HeaderGroup>(),
    fields::style<HeaderGroup>());

// Only `data` and `columns` are required among the keys spelled out here. The switches are
// optional booleans, which keeps an unwritten key distinct from an explicit false. A missing
// `header` likewise stays empty, whereas a missing `row` becomes a default RowSpec. `cellPadding`
// is a plain number, not a length like the heights.
constexpr auto table_item = yaml::record<TableItem>(
    "TableItem", fields::id<TableItem>(), fields::visible<TableItem>(), fields::box<TableItem>(),
    yaml::required("data", &TableItem::data, binding::read_binding),
    yaml::required("columns", &TableItem::columns, yaml::list(column::read_column)),
    yaml::defaulted("row", &TableItem::row, row::read_row_spec),
    yaml::optional("autoPageBreak", &TableItem::auto_page_break, yaml::boolean),
    yaml::optional("repeatHeader", &TableItem::repeat_header, yaml::boolean),
    yaml::optional("keepTogether", &TableItem::keep_together, yaml::boolean),
    yaml::optional("emptyBehavior", &TableItem::empty_behavior,
                   fields::keywords<EmptyBehavior>(empty_behavior_keywords)),
    yaml::optional("header", &TableItem::header, table_header_spec),
    yaml::defaulted("headerGroups", &TableItem::header_groups, yaml::list(header_group)),
    yaml::optional("mergeEmptyCells", &TableItem::merge_empty_cells, yaml::boolean),
    yaml::optional("cellPadding", &TableItem::cell_padding, yaml::f64), fields::style_names<TableItem>(),
    fields::style<TableItem>());

}  // namespace

yaml::Result<TableHeaderSpec> read_table_header_spec(yaml::Input in) { return table_header_spec(in); }
yaml::Result<HeaderGroup> read_header_group(yaml::Input in) { return header_group(in); }
yaml::Result<TableItem> read_table_item(yaml::Input in) { return table_item(in); }

}  // namespace vornask::core::template_::table
