/*
 * Reads four item kinds, each through a table that pairs a key with a field and a reader. Keys
 * shared with other items come from the templates in read_fields.hpp; the functions at the end
 * expose the tables, which are local to here.
 */
#include "model/generated.hpp"

#include "model/read_fields.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

constexpr auto page_break_record =
    yaml::record<PageBreakItem>("PageBreakItem", id<PageBreakItem>(), visible<PageBreakItem>());

constexpr auto page_number_record = yaml::record<PageNumberItem>(
    "PageNumberItem", id<PageNumberItem>(), visible<PageNumberItem>(),
    box<PageNumberItem>(), yaml::optional("format", &PageNumberItem::format, yaml::text),
    style_names<PageNumberItem>(), style<PageNumberItem>());

// Names and enumerators stand in the same order: `quartile` is at index 2 and EcLevel::quartile is
// 2. Keep them in step.
constexpr auto ec_level_keyword = keywords<EcLevel>(ec_level_keywords);

// Both `text` and `data` are optional, so a code with neither still reads.
constexpr auto qr_code_record = yaml::record<QrCodeItem>(
    "QrCodeItem", id<QrCodeItem>(), visible<QrCodeItem>(), box<QrCodeItem>(),
    text<QrCodeItem>(), data<QrCodeItem>(), bindings<QrCodeItem>(),
    yaml::optional("errorCorrection", &QrCodeItem::error_correction, read_ec_level),
    style_names<QrCodeItem>(), style<QrCodeItem>());

// Spells out `data` instead of using data<ListItem>(), which would make it optional:
// ListItem::data is a plain Binding with no unset state.
constexpr auto list_record = yaml::record<ListItem>(
    "ListItem", id<ListItem>(), visible<ListItem>(), box<ListItem>(),
    yaml::required("data", &ListItem::data, read_binding), text<ListItem>(),
    bindings<ListItem>(), yaml::optional("overflowText", &ListItem::overflow_text, yaml::text),
    style_names<ListItem>(), style<ListItem>());

}  // namespace

yaml::Result<PageBreakItem> read_page_break_item(yaml::Input in) { return page_break_record(in); }
yaml::Result<PageNumberItem> read_page_number_item(yaml::Input in) { return page_number_record(in); }
yaml::Result<EcLevel> read_ec_level(yaml::Input in) { return ec_level_keyword(in); }
yaml::Result<QrCodeItem> read_qr_code_item(yaml::Input in) { return qr_code_record(in); }
yaml::Result<ListItem> read_list_item(yaml::Input in) { return list_record(in); }

}  // namespace vornask::model
