/*
 * Reads an item by its `type` and gives access to the fields that the kinds have in common. The
 * chosen entry's reader builds the record; boxed() puts it behind an Owned pointer, and the page
 * break goes without because Item::Kind holds it in place. Entry order must match Item::Kind and
 * item_kind_names: `page_break` is index 11 in all three.
 */
#include "model/item.hpp"

#include "model/read_fields.hpp"
#include "platform/yaml/choice.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

// Variants in kind-list order, so a whole-number tag selects its position.
constexpr auto item_choice = yaml::tagged<Item>(
    "Item", yaml::variant(item_kind_names[0], boxed(yaml::InPlace<TextItem>{read_text_item_into})),
    yaml::variant(item_kind_names[1], boxed(yaml::InPlace<RectItem>{read_rect_item_into})),
    yaml::variant(item_kind_names[2], boxed(yaml::InPlace<LineItem>{read_line_item_into})),
    yaml::variant(item_kind_names[3], boxed(read_table_item)),
    yaml::variant(item_kind_names[4], boxed(read_page_number_item)),
    yaml::variant(item_kind_names[5], boxed(yaml::InPlace<ImageItem>{read_image_item_into})),
    yaml::variant(item_kind_names[6], boxed(read_container_item)),
    yaml::variant(item_kind_names[7], boxed(read_repeat_item)),
    yaml::variant(item_kind_names[8], boxed(read_repeat_flow_item)),
    yaml::variant(item_kind_names[9], boxed(read_qr_code_item)),
    yaml::variant(item_kind_names[10], boxed(read_list_item)),
    yaml::variant(item_kind_names[11], read_page_break_item),
    yaml::variant(item_kind_names[12], boxed(read_char_grid_item)),
    yaml::variant(item_kind_names[13], boxed(read_ellipse_item)),
    yaml::variant(item_kind_names[14], boxed(read_checkbox_item)));

constexpr auto item_list = yaml::list(read_item);

}  // namespace

// The lambda spells out its reference return type; a deduced one would copy the id and leave the
// caller a reference to a dead temporary. Each alternative's record needs an `id` member for this
// to compile.
const std::optional<std::string>& Item::id() const {
  return visit([](const auto& r) -> const std::optional<std::string>& { return r.id; });
}

// Hands back the Owned itself, so test it before dereferencing.
const Owned<VisibleBinding>& Item::visible() const {
  return visit([](const auto& r) -> const Owned<VisibleBinding>& { return r.visible; });
}

yaml::Result<Item> read_item(yaml::Input in) { return item_choice(in); }
yaml::Result<ItemList> read_item_list(yaml::Input in) { return item_list(in); }

}  // namespace vornask::model
