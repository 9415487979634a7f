/*
 * Gives uniform access to a template's items, whichever form the body takes and whether or not a
 * header or footer exists.
 */
#include "core/model/template.hpp"

namespace vornask::core::template_ {

// Every body alternative must have an `items` member of type ItemList. The lambda's explicit
// return type keeps this a reference to the stored list; without it the list would be copied.
const ItemList& Body::items() const {
  return std::visit([](const auto& b) -> const ItemList& { return b.items; }, value);
}

// Lists the sections in the order header, body, footer. The body is always included, so the result
// has one to three entries.
std::vector<SectionItems> Sections::item_lists() const {
  std::vector<SectionItems> out;
  if (header) out.push_back({header_items_path, header->items});
  out.push_back({body_items_path, body.items()});
  if (footer) out.push_back({footer_items_path, footer->items});
  return out;
}

}  // namespace vornask::core::template_
