/*
 * Maps the text, rect, line and image items from YAML keys to struct members, using record readers
 * built at compile time. Each record names its keys as required, optional or defaulted, with the
 * member to fill and the reader for the value, and takes the keys that several kinds share from
 * the fields helpers. The read functions add no logic: they pass the input to their record and
 * return its Result.
 */
#include "core/model/items.hpp"

#include "core/model/fields.hpp"

namespace vornask::core::template_::items {
namespace {

namespace yaml = platform::yaml;

// The nested parts have readers of their own: spans and ruby pairs are read element by element,
// and `mark` goes through a reader that turns null into an empty Owned.
constexpr auto text_record = yaml::record<TextItem>(
    "TextItem", fields::id<TextItem>(), fields::visible<TextItem>(), fields::box<TextItem>(),
    fields::text<TextItem>(), fields::data<TextItem>(), fields::bindings<TextItem>(),
    yaml::defaulted("spans", &TextItem::spans, yaml::list(spans::read_span)), fields::style_names<TextItem>(),
    fields::style<TextItem>(), fields::link<TextItem>(),
    yaml::optional("mark", &TextItem::mark, marks::read_option_text_mark),
    yaml::defaulted("ruby", &TextItem::ruby, yaml::list(ruby::read_ruby_pair)),
    yaml::optional("rubySize", &TextItem::ruby_size, length::read_length));

// `box` is spelled out as required here, where the text and image records use the shared
// fields::box.
constexpr auto rect_record = yaml::record<RectItem>(
    "RectItem", fields::id<RectItem>(), fields::visible<RectItem>(),
    yaml::required("box", &RectItem::box, geometry::box_model::read_opt_box), fields::style_names<RectItem>(),
    fields::style<RectItem>());

// A line has no box, so both end points are required.
constexpr auto line_record = yaml::record<LineItem>(
    "LineItem", fields::id<LineItem>(), fields::visible<LineItem>(),
    yaml::required("from", &LineItem::from, geometry::point_spec::read_point_spec),
    yaml::required("to", &LineItem::to, geometry::point_spec::read_point_spec),
    yaml::defaulted("style", &LineItem::style, style::read_line_style));

constexpr auto image_fit_keyword = fields::keywords<ImageFit>(image_fit_keywords);

// Neither `src` nor `data` is marked required in this record, since either one can supply the
// picture.
constexpr auto image_record = yaml::record<ImageItem>(
    "ImageItem", fields::id<ImageItem>(), fields::visible<ImageItem>(), fields::box<ImageItem>(),
    yaml::optional("src", &ImageItem::src, yaml::text), fields::data<ImageItem>(), fields::bindings<ImageItem>(),
    yaml::optional("fit", &ImageItem::fit, read_option_image_fit), fields::style_names<ImageItem>(),
    fields::style<ImageItem>(), fields::link<ImageItem>());

}  // namespace

yaml::Result<TextItem> read_text_item(yaml::Input in) { return text_record(in); }
yaml::Result<RectItem> read_rect_item(yaml::Input in) { return rect_record(in); }
yaml::Result<LineItem> read_line_item(yaml::Input in) { return line_record(in); }
yaml::Result<ImageFit> read_image_fit(yaml::Input in) { return image_fit_keyword(in); }
yaml::Result<std::optional<ImageFit>> read_option_image_fit(yaml::Input in) {
  return yaml::option(image_fit_keyword)(in);
}
yaml::Result<ImageItem> read_image_item(yaml::Input in) { return image_record(in); }

}  // namespace vornask::core::template_::items
