/*
 * Reads the check box, the ellipse and the mark of a text item. The three share the `data` key
 * declared by mark_data, and the item records add the common item keys. A text mark is read as
 * part of its text item, through read_text_mark.
 */
#include "model/marks.hpp"

#include "model/read_fields.hpp"
#include "geometry/readers.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

// T::data must take a MarkBinding; the shared data<T>() would read a plain Binding instead.
template <class T>
constexpr auto mark_data() {
  return yaml::optional("data", &T::data, read_mark_binding);
}

constexpr auto checkbox_record = yaml::record<CheckboxItem>(
    "CheckboxItem", id<CheckboxItem>(), visible<CheckboxItem>(), box<CheckboxItem>(),
    yaml::optional("checked", &CheckboxItem::checked, yaml::boolean), mark_data<CheckboxItem>(),
    style_names<CheckboxItem>(), style<CheckboxItem>());

// Both `box` and `anchor` are optional, so this table does not demand either.
constexpr auto ellipse_record = yaml::record<EllipseItem>(
    "EllipseItem", id<EllipseItem>(), visible<EllipseItem>(), box<EllipseItem>(),
    yaml::optional("anchor", &EllipseItem::anchor, yaml::text), mark_data<EllipseItem>(),
    style_names<EllipseItem>(), style<EllipseItem>());

// Has no `id`, `visible` or `box`, as a mark is no item in its own right.
constexpr auto text_mark_record = yaml::record<TextMark>(
    "TextMark", mark_data<TextMark>(), yaml::optional("padding", &TextMark::padding, geometry::read_length),
    style_names<TextMark>(), style<TextMark>());

}  // namespace

yaml::Result<CheckboxItem> read_checkbox_item(yaml::Input in) { return checkbox_record(in); }
yaml::Result<EllipseItem> read_ellipse_item(yaml::Input in) { return ellipse_record(in); }
yaml::Result<TextMark> read_text_mark(yaml::Input in) { return text_mark_record(in); }

}  // namespace vornask::model
