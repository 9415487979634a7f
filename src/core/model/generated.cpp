/*
 * Reads page breaks, page numbers, QR codes and lists, along with the QR error correction keyword,
 * from YAML. Each record is a constant table that ties keys to members, and the public readers at
 * the end just run those tables. Keys common to several items come from the shared `fields`
 * helpers, so a change there reaches all the records that use them.
 */
#include "core/model/generated.hpp"

#include "core/model/fields.hpp"

namespace vornask::core::template_::items::generated {
namespace {

namespace yaml = platform::yaml;

// The one record here without a box or styles: it takes nothing beyond the two shared keys.
constexpr auto page_break_record =
    yaml::record<PageBreakItem>("PageBreakItem", fields::id<PageBreakItem>(), fields::visible<PageBreakItem>());

constexpr auto page_number_record = yaml::record<PageNumberItem>(
    "PageNumberItem", fields::id<PageNumberItem>(), fields::visible<PageNumberItem>(),
    fields::box<PageNumberItem>(), yaml::optional("format", &PageNumberItem::format, yaml::text),
    fields::style_names<PageNumberItem>(), fields::style<PageNumberItem>());

constexpr auto ec_level_keyword = fields::keywords<EcLevel>(ec_level_keywords);

// The level goes through the optional reader defined further down, so that function has to be
// declared in the header.
constexpr auto qr_code_record = yaml::record<QrCodeItem>(
    "QrCodeItem", fields::id<QrCodeItem>(), fields::visible<QrCodeItem>(), fields::box<QrCodeItem>(),
    fields::text<QrCodeItem>(), fields::data<QrCodeItem>(), fields::bindings<QrCodeItem>(),
    yaml::optional("errorCorrection", &QrCodeItem::error_correction, read_option_ec_level),
    fields::style_names<QrCodeItem>(), fields::style<QrCodeItem>());

// Here `data` is marked required and read as a binding, unlike the QR code, which takes the shared
// `data` field.
constexpr auto list_record = yaml::record<ListItem>(
    "ListItem", fields::id<ListItem>(), fields::visible<ListItem>(), fields::box<ListItem>(),
    yaml::required("data", &ListItem::data, binding::read_binding), fields::text<ListItem>(),
    fields::bindings<ListItem>(), yaml::optional("overflowText", &ListItem::overflow_text, yaml::text),
    fields::style_names<ListItem>(), fields::style<ListItem>());

}  // namespace

yaml::Result<PageBreakItem> read_page_break_item(yaml::Input in) { return page_break_record(in); }
yaml::Result<PageNumberItem> read_page_number_item(yaml::Input in) { return page_number_record(in); }
yaml::Result<EcLevel> read_ec_level(yaml::Input in) { return ec_level_keyword(in); }
// Wraps the same keyword reader as `read_ec_level`, so both accept the same words.
yaml::Result<std::optional<EcLevel>> read_option_ec_level(yaml::Input in) { return yaml::option(ec_level_keyword)(in); }
yaml::Result<QrCodeItem> read_qr_code_item(yaml::Input in) { return qr_code_record(in); }
yaml::Result<ListItem> read_list_item(yaml::Input in) { return list_record(in); }

}  // namespace vornask::core::template_::items::generated
