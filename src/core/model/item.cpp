#include "core/model/item.hpp"

#include "core/model/fields.hpp"
#include "platform/yaml/choice.hpp"

namespace vornask::core::template_ {
namespace {

namespace yaml = platform::yaml;

// Every kind has `id` and `visible`; the table sits behind its pointer.
template <class T>
const T& record(const T& r) {
  return r;
}
template <class T>
const T& record(const Owned<T>& r) {
  return *r;
}

// Variants in kind-list order, so a whole-number tag selects its position.
constexpr auto item_choice = yaml::tagged<Item>(
    "Item", yaml::variant(item_kind_names[0], items::read_text_item),
    yaml::variant(item_kind_names[1], items::read_rect_item), yaml::variant(item_kind_names[2], items::read_line_item),
    yaml::variant(item_kind_names[3], fields::boxed(table::read_table_item)),
    yaml::variant(item_kind_names[4], items::generated::read_page_number_item),
    yaml::variant(item_kind_names[5], items::read_image_item),
    yaml::variant(item_kind_names[6], imposition::read_container_item),
    yaml::variant(item_kind_names[7], imposition::read_repeat_item),
    yaml::variant(item_kind_names[8], repeat_flow::read_repeat_flow_item),
    yaml::variant(item_kind_names[9], items::generated::read_qr_code_item),
    yaml::variant(item_kind_names[10], items::generated::read_list_item),
    yaml::variant(item_kind_names[11], items::generated::read_page_break_item),
    yaml::variant(item_kind_names[12], char_grid::read_char_grid_item),
    yaml::variant(item_kind_names[13], marks::read_ellipse_item),
    yaml::variant(item_kind_names[14], marks::read_checkbox_item));

constexpr auto item_list = yaml::list(read_item);

}  // namespace

const std::optional<std::string>& Item::id() const {
  return std::visit([](const auto& r) -> const std::optional<std::string>& { return record(r).id; }, value);
}

const std::optional<visibility::VisibleBinding>& Item::visible() const {
  return std::visit(
      [](const auto& r) -> const std::optional<visibility::VisibleBinding>& { return record(r).visible; }, value);
}

yaml::Result<Item> read_item(yaml::Input in) { return item_choice(in); }
yaml::Result<ItemList> read_item_list(yaml::Input in) { return item_list(in); }

}  // namespace vornask::core::template_
