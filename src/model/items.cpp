/*
 * Reads the text, rect, line and image items, with one constexpr table per kind. A table serves
 * two forms: the plain readers return a new record, and the `_into` readers fill one the caller
 * already holds. The item choice takes the `_into` form, so that the record is allocated first and
 * filled where it will stay, with no large temporary on the stack of nested readers.
 */
#include "model/items.hpp"

#include "model/read_fields.hpp"
#include "geometry/readers.hpp"
#include "style/readers.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

// No key is required. A missing `spans` or `ruby` leaves an empty vector, while a missing `mark`
// or `rubySize` leaves the field unset.
constexpr auto text_record = yaml::record<TextItem>(
    "TextItem", id<TextItem>(), visible<TextItem>(), box<TextItem>(),
    text<TextItem>(), data<TextItem>(), bindings<TextItem>(),
    yaml::defaulted("spans", &TextItem::spans, yaml::list(read_span)), style_names<TextItem>(),
    style<TextItem>(), link<TextItem>(),
    yaml::optional("mark", &TextItem::mark, read_text_mark),
    yaml::defaulted("ruby", &TextItem::ruby, yaml::list(read_ruby_pair)),
    yaml::optional("rubySize", &TextItem::ruby_size, geometry::read_length));

// Here `box` is required because the Defaulted field could not show its absence: unset, it reads
// as a default OptBox.
constexpr auto rect_record = yaml::record<RectItem>(
    "RectItem", id<RectItem>(), visible<RectItem>(),
    yaml::required("box", &RectItem::box, geometry::read_opt_box), style_names<RectItem>(),
    style<RectItem>());

// Uses read_line_style and not the shared style<T>(), since LineItem::style is a LineStyle, not a
// Style.
constexpr auto line_record = yaml::record<LineItem>(
    "LineItem", id<LineItem>(), visible<LineItem>(),
    yaml::required("from", &LineItem::from, geometry::read_point_spec),
    yaml::required("to", &LineItem::to, geometry::read_point_spec),
    yaml::defaulted("style", &LineItem::style, style::read_line_style));

// Keep the names in enumerator order: `cover` is at index 2 and ImageFit::cover is 2.
constexpr auto image_fit_keyword = keywords<ImageFit>(image_fit_keywords);

constexpr auto image_record = yaml::record<ImageItem>(
    "ImageItem", id<ImageItem>(), visible<ImageItem>(), box<ImageItem>(),
    yaml::optional("src", &ImageItem::src, yaml::text), data<ImageItem>(), bindings<ImageItem>(),
    yaml::optional("fit", &ImageItem::fit, read_image_fit), style_names<ImageItem>(),
    style<ImageItem>(), link<ImageItem>());

}  // namespace

yaml::Result<TextItem> read_text_item(yaml::Input in) { return text_record(in); }
yaml::Result<RectItem> read_rect_item(yaml::Input in) { return rect_record(in); }
yaml::Result<LineItem> read_line_item(yaml::Input in) { return line_record(in); }
yaml::Result<void> read_text_item_into(yaml::Input in, TextItem& out) { return text_record.read_into(in, out); }
yaml::Result<void> read_rect_item_into(yaml::Input in, RectItem& out) { return rect_record.read_into(in, out); }
yaml::Result<void> read_line_item_into(yaml::Input in, LineItem& out) { return line_record.read_into(in, out); }
yaml::Result<void> read_image_item_into(yaml::Input in, ImageItem& out) { return image_record.read_into(in, out); }
yaml::Result<ImageFit> read_image_fit(yaml::Input in) { return image_fit_keyword(in); }
yaml::Result<ImageItem> read_image_item(yaml::Input in) { return image_record(in); }

}  // namespace vornask::model
