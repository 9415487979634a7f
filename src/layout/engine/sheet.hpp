// Items placed at their own authored positions, in a header or footer band
// or in an absolute body: each lands on the one page being built, at its own
// y, whatever its siblings occupy.
#pragma once

#include <cstdint>

#include "layout/engine/ctx.hpp"

namespace vornask::layout {

// Where an item is placed, and for a band the page it is drawn on.
struct SheetPlace {
  bool band = false;
  std::uint64_t page = 0, page_count = 0;  // band only, the page from 1
};

// Lays the item out in the region and appends it to the page, or warns that
// its kind has no place here. The caller has entered the item's path.
void place_on_sheet(Ctx& ctx, const model::Item& item, const Region& region, PageBuild& page, const SheetPlace& where);

// The text of a page number: every "{page}" replaced by the page, then
// every "{pages}" by the count.
std::string page_number_text(std::string_view format, std::uint64_t page, std::uint64_t page_count);

}  // namespace vornask::layout
