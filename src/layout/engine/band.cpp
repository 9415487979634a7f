/*
 * Lays a band out for one page into a PageBuild of its own. The repeat rule is tested first, and a
 * band not due on that page returns an empty build before anything is entered or queued. Collapsed
 * items are skipped; blank ones are placed like the rest and then blanked back to the mark taken
 * before them.
 */
#include <string>

#include "layout/engine/sheet.hpp"
#include "layout/engine/visibility.hpp"

namespace vornask::layout {
namespace {

bool band_drawn(std::optional<model::Repeat> repeat, std::uint64_t page, std::uint64_t page_count) {
  switch (repeat.value_or(model::Repeat::every_page)) {
    case model::Repeat::every_page: return true;
    case model::Repeat::first_page: return page == 1;
    case model::Repeat::except_first_page: return page >= 2;
    case model::Repeat::last_page: return page == page_count;
  }
  return true;
}

}  // namespace

PageBuild Ctx::layout_band(const model::Band& band, std::string_view band_path, std::uint64_t page,
                           std::uint64_t page_count, const Region& region) {
  PageBuild out;
  if (!band_drawn(band.repeat, page, page_count)) return out;
  const std::size_t band_mark = enter_item(std::string(band_path));
  const std::size_t band_anchors = anchors.size();
  const std::vector<Visibility> shown = child_visibility(band.items);
  const SheetPlace where{.band = true, .page = page, .page_count = page_count};
  for (std::size_t i = 0; i < band.items.size(); ++i) {
    if (shown[i] == Visibility::collapsed) continue;
    const BlankMark mark = draw_mark(std::span<const PageBuild>(&out, 1), anchors.size());
    const std::size_t item_mark = enter_item("items[" + std::to_string(i) + "]");
    place_on_sheet(*this, band.items[i], region, out, where);
    leave_item(item_mark);
    if (shown[i] == Visibility::blank) blank_since(std::span<PageBuild>(&out, 1), mark, anchors);
  }
  leave_item(band_mark);
  // Anchors queued since the band began are tied to this page. The page number counts from 1 and
  // the anchor's page from 0, so page 3 is stored as 2.
  for (std::size_t i = band_anchors; i < anchors.size(); ++i) anchors[i].page = page - 1;
  return out;
}

}  // namespace vornask::layout
