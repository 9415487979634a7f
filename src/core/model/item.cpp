/*
 * Reads an item by its tag: the tag selects a variant, and that variant's reader builds the
 * record. Reading is recursive, since a container reads its `items` through `read_item_list`,
 * which comes back to `read_item` for each child. The page break is the one variant stored without
 * `fields::boxed`.
 */
#include "core/model/item.hpp"

#include "core/model/fields.hpp"
#include "platform/yaml/choice.hpp"

namespace vornask::core::template_ {
namespace {

namespace yaml = platform::yaml;

// Variants in kind-list order, so a whole-number tag selects its position.
constexpr auto item_choice = yaml::tagged<Item>(
    "Item", yaml::variant(item_kind_names[0], fields::boxed(items::read_text_item)),
    yaml::variant(item_kind_names[1], fields::boxed(items::read_rect_item)),
    yaml::variant(item_kind_names[2], fields::boxed(items::read_line_item)),
    yaml::variant(item_kind_names[3], fields::boxed(table::read_table_item)),
    yaml::variant(item_kind_names[4], fields::boxed(items::generated::read_page_number_item)),
    yaml::variant(item_kind_names[5], fields::boxed(items::read_image_item)),
    yaml::variant(item_kind_names[6], fields::boxed(imposition::read_container_item)),
    yaml::variant(item_kind_names[7], fields::boxed(imposition::read_repeat_item)),
    yaml::variant(item_kind_names[8], fields::boxed(repeat_flow::read_repeat_flow_item)),
    yaml::variant(item_kind_names[9], fields::boxed(items::generated::read_qr_code_item)),
    yaml::variant(item_kind_names[10], fields::boxed(items::generated::read_list_item)),
    yaml::variant(item_kind_names[11], items::generated::read_page_break_item),
    yaml::variant(item_kind_names[12], fields::boxed(char_grid::read_char_grid_item)),
    yaml::variant(item_kind_names[13], fields::boxed(marks::read_ellipse_item)),
    yaml::variant(item_kind_names[14], fields::boxed(marks::read_checkbox_item)));

// Goes through the declared function `read_item`, so list entries are read just like a single
// item.
constexpr auto item_list = yaml::list(read_item);

}  // namespace

// The lambda spells out its reference return type; a deduced one would copy the id and leave the
// caller with a dangling reference. The result is valid only while this item lives and keeps its
// record.
const std::optional<std::string>& Item::id() const {
  return visit([](const auto& r) -> const std::optional<std::string>& { return r.id; });
}

// Needs the explicit reference type for the same reason as `id`, and each record must hold
// `visible` as exactly this `Owned` type.
const Owned<visibility::VisibleBinding>& Item::visible() const {
  return visit([](const auto& r) -> const Owned<visibility::VisibleBinding>& { return r.visible; });
}

yaml::Result<Item> read_item(yaml::Input in) { return item_choice(in); }
yaml::Result<ItemList> read_item_list(yaml::Input in) { return item_list(in); }

}  // namespace vornask::core::template_
