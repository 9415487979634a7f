/*
 * Declares, key by key, how a YAML mapping becomes an OptBox or a BoxSpec, and exposes readers
 * that run those tables. A row ties a key to a member and to the reader that checks its value, so
 * keys are checked one at a time and not against one another. Spans are stored as written; spans()
 * applies the fallback when asked.
 */
#include "geometry/box_model.hpp"

#include "platform/yaml/record.hpp"
#include "geometry/readers.hpp"

namespace vornask::geometry {
namespace {

// Absent and 0 both become 1, so the result is at least 1. There is no upper limit: 5000 stays
// 5000.
std::uint64_t span_or_one(const std::optional<std::uint64_t>& span) { return span && *span != 0 ? *span : 1; }

}  // namespace

std::pair<std::uint64_t, std::uint64_t> OptBox::spans() const {
  return {span_or_one(column_span), span_or_one(row_span)};
}

namespace {

namespace yaml = platform::yaml;

// A new OptBox member needs a row here to be read. Margin and padding share a type but not a
// reader: read_padding refuses negative and `auto` sides, which margin accepts.
constexpr auto opt_box = yaml::record<OptBox>(
    "OptBox", yaml::optional("x", &OptBox::x, &read_length), yaml::optional("y", &OptBox::y, &read_length),
    yaml::optional("w", &OptBox::w, &read_length), yaml::optional("h", &OptBox::h, &read_length),
    yaml::optional("minWidth", &OptBox::min_width, &read_length),
    yaml::optional("maxWidth", &OptBox::max_width, &read_length),
    yaml::optional("minHeight", &OptBox::min_height, &read_length),
    yaml::optional("maxHeight", &OptBox::max_height, &read_length),
    yaml::optional("margin", &OptBox::margin, &read_edge_spec),
    yaml::optional("padding", &OptBox::padding, &read_padding),
    yaml::optional("type", &OptBox::type, read_box_type),
    yaml::optional("direction", &OptBox::direction, read_flex_direction),
    yaml::optional("gap", &OptBox::gap, &read_length),
    yaml::optional("alignItems", &OptBox::align_items, read_align_items),
    yaml::optional("justifyContent", &OptBox::justify_content, read_justify_content),
    yaml::optional("columns", &OptBox::columns, &read_track_spec),
    yaml::optional("rows", &OptBox::rows, &read_track_spec),
    yaml::optional("columnGap", &OptBox::column_gap, &read_length),
    yaml::optional("rowGap", &OptBox::row_gap, &read_length),
    yaml::optional("flexGrow", &OptBox::flex_grow, yaml::f64),
    yaml::optional("flexBasis", &OptBox::flex_basis, &read_flex_basis),
    yaml::optional("columnSpan", &OptBox::column_span, yaml::usize),
    yaml::optional("rowSpan", &OptBox::row_span, yaml::usize));

constexpr auto box_spec = yaml::record<BoxSpec>(
    "BoxSpec", yaml::required("x", &BoxSpec::x, &read_length), yaml::required("y", &BoxSpec::y, &read_length),
    yaml::required("w", &BoxSpec::w, &read_length), yaml::required("h", &BoxSpec::h, &read_length));

}  // namespace

yaml::Result<OptBox> read_opt_box(yaml::Input in) { return opt_box(in); }
// Runs the same table as read_opt_box, so both forms accept the same keys; the values go into the
// caller's object.
yaml::Result<void> read_opt_box_into(yaml::Input in, OptBox& out) { return opt_box.read_into(in, out); }

yaml::Result<BoxSpec> read_box_spec(yaml::Input in) { return box_spec(in); }

}  // namespace vornask::geometry
