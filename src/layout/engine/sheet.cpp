/*
 * Places single items at fixed positions on one page, outside the flow. place_on_sheet first turns
 * away kinds that cannot stand there, then resolves the y, has sheet_atom_of build the item as an
 * atom with its top at 0, and passes it to Ctx::emit_placed. That last step warns about content
 * reaching too far right, moves the atom down and appends its items and boxes to the page. Page
 * numbers are the one kind built here, from the page and page count in SheetPlace.
 */
#include "layout/engine/sheet.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "image/prepare.hpp"
#include "layout/engine/place.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using model::ItemKind;

// Decimal points: a hair of rounding error is not a reach.
constexpr double sheet_overhang_tolerance = 0.05 + 1e-9;
constexpr std::string_view default_page_number_format = "{page} / {pages}";

// The search resumes behind the inserted text, so a replacement that itself contains `what` is not
// replaced again. `what` must not be empty, or the loop would not end.
void replace_all(std::string& text, std::string_view what, std::string_view with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

std::optional<Atom> page_number_atom(Ctx& ctx, const model::PageNumberItem& item, const Region& region,
                                     const SheetPlace& where) {
  const std::string text =
      page_number_text(item.format.value_or(std::string(default_page_number_format)), where.page, where.page_count);
  const ResolvedBox box = ResolvedBox::resolve(item.box.get(), region, ctx.diagnostics);
  const double width = box.w_or_fill(region, 1);
  const ComputedStyle s = ctx.resolve_style(item.style_names, *item.style);
  // Vertical text gets the region's height, or 0 when the region has none, while horizontal text
  // gets the height of its own box.
  BlockOut block = s.writing_mode == style::WritingMode::vertical_rl
                       ? ctx.vertical_text_block(text, s, box.x, width, region.height.value_or(0), box.padding)
                       : ctx.text_block(text, s, box.x, width, box.h, box.padding, std::nullopt);
  Atom atom{.geometry = box, .items = std::move(block.items), .boxes = {}, .height = block.height};
  // The entry is added before the margins are applied, so that with_vertical_margin moves it
  // together with the text.
  atom.boxes.push_back(placed_box(ctx.item_path(), item.id, box, width, block.height));
  return with_vertical_margin(std::move(atom), box.margin.top, box.margin.bottom);
}

// The kinds that need a flow body warn and place nothing here.
std::optional<DiagnosticCode> misplaced(ItemKind kind, bool band) {
  switch (kind) {
    case ItemKind::repeat: return band ? DiagnosticCode::repeat_in_band : DiagnosticCode::repeat_in_absolute_body;
    case ItemKind::repeat_flow:
      return band ? DiagnosticCode::repeat_flow_in_band : DiagnosticCode::repeat_flow_in_absolute_body;
    case ItemKind::page_break:
      return band ? DiagnosticCode::page_break_in_band : DiagnosticCode::page_break_in_absolute_body;
    case ItemKind::page_number:
      if (!band) return DiagnosticCode::page_number_in_body;
      return std::nullopt;
    default: return std::nullopt;
  }
}

std::optional<Atom> sheet_atom_of(Ctx& ctx, const model::Item& item, const Region& region, const SheetPlace& where) {
  switch (item.kind()) {
    case ItemKind::text: return ctx.text_atom(item.get<model::TextItem>(), region);
    case ItemKind::rect: return ctx.rect_atom(item.get<model::RectItem>(), region);
    case ItemKind::line: return ctx.line_atom(item.get<model::LineItem>(), region);
    case ItemKind::table: return ctx.guarded_table_atom(item.get<model::TableItem>(), region);
    case ItemKind::page_number: return page_number_atom(ctx, item.get<model::PageNumberItem>(), region, where);
    case ItemKind::image: {
      const auto& image = item.get<model::ImageItem>();
      return ctx.image_atom_keyed(image, region, image::prepare::asset_key(image));
    }
    case ItemKind::container: return ctx.container_atom(item.get<model::ContainerItem>(), region, 1);
    case ItemKind::qr_code: return ctx.qr_atom(item.get<model::QrCodeItem>(), region);
    case ItemKind::list: return ctx.list_atom(item.get<model::ListItem>(), region);
    case ItemKind::char_grid: return ctx.char_grid_atom(item.get<model::CharGridItem>(), region);
    case ItemKind::ellipse: return ctx.ellipse_atom(item.get<model::EllipseItem>(), region);
    case ItemKind::checkbox: return ctx.checkbox_atom(item.get<model::CheckboxItem>(), region);
    // place_on_sheet has already turned these kinds away through misplaced, so they build nothing
    // here.
    case ItemKind::repeat:
    case ItemKind::repeat_flow:
    case ItemKind::page_break: break;
  }
  return std::nullopt;
}

}  // namespace

// The closing brace is part of each pattern, so "{page}" does not match inside "{pages}" and the
// order of the two calls does not matter. The default format with page 2 of 5 gives "2 / 5". A
// format without either mark comes back unchanged.
std::string page_number_text(std::string_view format, std::uint64_t page, std::uint64_t page_count) {
  std::string text(format);
  replace_all(text, "{page}", std::to_string(page));
  replace_all(text, "{pages}", std::to_string(page_count));
  return text;
}

void place_on_sheet(Ctx& ctx, const model::Item& item, const Region& region, PageBuild& page,
                    const SheetPlace& where) {
  // Refusing first means a misplaced item gives this one warning and none from its box or content.
  if (const auto code = misplaced(item.kind(), where.band)) {
    ctx.diagnostics.push(Diagnostic::new_(*code));
    return;
  }
  // The y is resolved before the item is laid out, so its warnings come first.
  double y = 0;
  // A line is emitted with y 0, so its atom must already hold its final vertical position. Other
  // kinds without a box, or with a y that does not resolve, start at 0 as well.
  if (item.kind() != ItemKind::line) {
    if (const geometry::OptBox* box = box_of(item)) y = ctx.resolve_y(box->y, region).value_or(0);
  }
  std::optional<Atom> atom = sheet_atom_of(ctx, item, region, where);
  // A builder that returns nothing leaves the page untouched, though warnings pushed on the way
  // remain.
  if (atom) ctx.emit_placed(page, std::move(*atom), y, region.x, region.width);
}

void Ctx::place_absolute_item(const model::Item& item, const Region& region, PageBuild& page) {
  place_on_sheet(*this, item, region, page, SheetPlace{});
}

// Takes over the atom and appends its contents to what the page already holds, so later items
// follow earlier ones. The overflow warning does not stop the placement: the item is still put on
// the page in full.
void Ctx::emit_placed(PageBuild& page, Atom atom, double y, double region_x, double region_width) {
  double right = -std::numeric_limits<double>::infinity();
  // With an explicit width the right margin counts towards the reach; otherwise the furthest
  // border edge among the boxes is used. An atom with neither keeps minus infinity and so cannot
  // trigger the warning.
  if (atom.geometry && atom.geometry->w) {
    const ResolvedBox& g = *atom.geometry;
    right = g.x + *g.w + g.margin.right;
  } else {
    for (const PlacedBox& b : atom.boxes) right = std::max(right, b.border.x + b.border.w);
  }
  // For a region at x 50 and 500 wide with page_margin[1] at 40, the limit is 590. A right edge at
  // 592 is reported with over = 2, while 590.03 stays within the tolerance.
  const double over = right - (region_x + region_width + page_margin[1]);
  if (over > sheet_overhang_tolerance) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::sheet_overflow).arg("over", over));
  }
  if (y != 0) move_items(atom.items, 0, y);
  std::move(atom.items.begin(), atom.items.end(), std::back_inserter(page.items));
  // The boxes get the same y as the items, so each entry still covers what was drawn for it.
  for (PlacedBox& b : atom.boxes) {
    if (y != 0) b.shift(0, y);
    page.boxes.push_back(std::move(b));
  }
}

}  // namespace vornask::layout
