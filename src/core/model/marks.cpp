/*
 * Maps the checkbox item, the ellipse item and the text mark from YAML through record readers
 * built at compile time. The three share one description of the `data` key and add their own keys
 * around it. The read functions forward to these records, except that the optional text mark deals
 * with null itself first.
 */
#include "core/model/marks.hpp"

#include "core/model/fields.hpp"

namespace vornask::core::template_::marks {
namespace {

namespace yaml = platform::yaml;

// A template because each record needs a pointer to its own struct's member; T must have a `data`
// member that read_option_mark_binding can fill.
template <class T>
constexpr auto mark_data() {
  return yaml::optional("data", &T::data, read_option_mark_binding);
}

constexpr auto checkbox_record = yaml::record<CheckboxItem>(
    "CheckboxItem", fields::id<CheckboxItem>(), fields::visible<CheckboxItem>(), fields::box<CheckboxItem>(),
    yaml::optional("checked", &CheckboxItem::checked, yaml::boolean), mark_data<CheckboxItem>(),
    fields::style_names<CheckboxItem>(), fields::style<CheckboxItem>());

constexpr auto ellipse_record = yaml::record<EllipseItem>(
    "EllipseItem", fields::id<EllipseItem>(), fields::visible<EllipseItem>(), fields::box<EllipseItem>(),
    yaml::optional("anchor", &EllipseItem::anchor, yaml::text), mark_data<EllipseItem>(),
    fields::style_names<EllipseItem>(), fields::style<EllipseItem>());

constexpr auto text_mark_record = yaml::record<TextMark>(
    "TextMark", mark_data<TextMark>(), yaml::optional("padding", &TextMark::padding, length::read_length),
    fields::style_names<TextMark>(), fields::style<TextMark>());

}  // namespace

yaml::Result<CheckboxItem> read_checkbox_item(yaml::Input in) { return checkbox_record(in); }
yaml::Result<EllipseItem> read_ellipse_item(yaml::Input in) { return ellipse_record(in); }
yaml::Result<TextMark> read_text_mark(yaml::Input in) { return text_mark_record(in); }
// Null returns early with an empty Owned, which TextItem::mark takes as no mark. yaml::option
// would give a std::optional instead of the Owned that the member needs, hence the boxed reader
// for other values.
yaml::Result<Owned<TextMark>> read_option_text_mark(yaml::Input in) {
  if (in.is_null()) return Owned<TextMark>{};
  return fields::boxed(text_mark_record)(in);
}

}  // namespace vornask::core::template_::marks
