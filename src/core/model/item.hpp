// One template item: a closed choice of fifteen kinds selected by `type`.
// The alternatives are in kind-list order, so the variant index is the
// kind's position; only the table is held through an owning pointer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/model/char_grid.hpp"
#include "core/model/container.hpp"
#include "core/model/generated.hpp"
#include "core/model/items.hpp"
#include "core/model/marks.hpp"
#include "core/model/owned.hpp"
#include "core/model/repeat.hpp"
#include "core/model/table.hpp"
#include "core/model/visibility.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::core::template_ {

enum class ItemKind : std::uint8_t {
  text,
  rect,
  line,
  table,
  page_number,
  image,
  container,
  repeat,
  repeat_flow,
  qr_code,
  list,
  page_break,
  char_grid,
  ellipse,
  checkbox,
};

// The `type` names, in kind-list order (index = ItemKind).
inline constexpr std::array<std::string_view, 15> item_kind_names{
    "text",   "rect",     "line",        "table",      "page_number", "image",   "container", "repeat",
    "repeat_flow", "qr_code", "list", "page_break", "char_grid",   "ellipse", "checkbox"};

struct Item {
  using Kind = std::variant<items::TextItem, items::RectItem, items::LineItem, Owned<table::TableItem>,
                            items::generated::PageNumberItem, items::ImageItem, imposition::ContainerItem,
                            imposition::RepeatItem, repeat_flow::RepeatFlowItem, items::generated::QrCodeItem,
                            items::generated::ListItem, items::generated::PageBreakItem,
                            char_grid::CharGridItem, marks::EllipseItem, marks::CheckboxItem>;

  Kind value;

  ItemKind kind() const { return static_cast<ItemKind>(value.index()); }
  std::string_view kind_name() const { return item_kind_names[value.index()]; }

  // The item's `id`, for every kind; none when absent or null.
  const std::optional<std::string>& id() const;
  // The item's `visible` predicate, for every kind; none when absent or null.
  const std::optional<visibility::VisibleBinding>& visible() const;

  friend bool operator==(const Item&, const Item&) = default;
};

static_assert(std::variant_size_v<Item::Kind> == item_kind_names.size());

using ItemList = std::vector<Item>;

// One item, by its `type` tag (any source: band items on the stream, body
// and container items as buffered content, generic-tree nodes for parsing).
platform::yaml::Result<Item> read_item(platform::yaml::Input in);
// A sequence of items ("a sequence"); on the stream an empty value is an
// empty list.
platform::yaml::Result<ItemList> read_item_list(platform::yaml::Input in);

}  // namespace vornask::core::template_
