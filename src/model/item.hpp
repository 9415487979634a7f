// One template item: a closed choice of fifteen kinds selected by `type`.
// The alternatives are in kind-list order, so the variant index is the
// kind's position. Every kind but the page break is held through an owning
// pointer: an item then costs little more than what its template wrote, which
// bounds the memory a hostile body of many small items can take.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "model/char_grid.hpp"
#include "model/container.hpp"
#include "model/generated.hpp"
#include "model/items.hpp"
#include "model/marks.hpp"
#include "model/owned.hpp"
#include "model/repeat.hpp"
#include "model/table.hpp"
#include "model/visibility.hpp"

namespace vornask::model {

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

// A kind's record, through its pointer when it has one.
template <class T>
const T& record(const T& r) {
  return r;
}
template <class T>
const T& record(const Owned<T>& r) {
  return *r;
}

struct Item {
  using Kind = std::variant<Owned<TextItem>, Owned<RectItem>, Owned<LineItem>,
                            Owned<TableItem>, Owned<PageNumberItem>,
                            Owned<ImageItem>, Owned<ContainerItem>, Owned<RepeatItem>,
                            Owned<RepeatFlowItem>, Owned<QrCodeItem>,
                            Owned<ListItem>, PageBreakItem,
                            Owned<CharGridItem>, Owned<EllipseItem>, Owned<CheckboxItem>>;

  // The alternative that holds a record of kind T.
  template <class T>
  using Slot = std::conditional_t<std::is_same_v<T, PageBreakItem>, T, Owned<T>>;

  Kind value;

  // The record of kind T; null when the item is of another kind.
  template <class T>
  const T* get_if() const {
    const auto* slot = std::get_if<Slot<T>>(&value);
    return slot ? &record(*slot) : nullptr;
  }
  // The record of kind T; std::bad_variant_access for another kind.
  template <class T>
  const T& get() const {
    return record(std::get<Slot<T>>(value));
  }
  template <class T>
  T& get() {
    return const_cast<T&>(std::as_const(*this).get<T>());
  }
  // Calls `f` with the item's record.
  template <class F>
  decltype(auto) visit(F&& f) const {
    return std::visit([&](const auto& r) -> decltype(auto) { return f(record(r)); }, value);
  }

  ItemKind kind() const { return static_cast<ItemKind>(value.index()); }
  std::string_view kind_name() const { return item_kind_names[value.index()]; }

  // The item's `id`, for every kind; none when absent or null.
  const std::optional<std::string>& id() const;
  // The item's `visible` predicate, for every kind; none when absent or null.
  const Owned<VisibleBinding>& visible() const;

  friend bool operator==(const Item&, const Item&) = default;
};

static_assert(std::variant_size_v<Item::Kind> == item_kind_names.size());
// Only the page break is held in place, so it alone sets an item's size.
static_assert(sizeof(Item) <= sizeof(PageBreakItem) + alignof(std::max_align_t));

using ItemList = std::vector<Item>;

}  // namespace vornask::model
