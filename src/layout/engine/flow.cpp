/*
 * Stacks the body's items from top to bottom over as many pages as they need, up to the cap.
 * layout_flow works out the region and walks the items; place_flow_item has an item built as an
 * atom and passes it to `place`, or passes the flow on to code that may place several pieces.
 * `place` moves an atom from y = 0 to the cursor, advances the cursor by its height, and calls
 * break_page when the atom does not fit. They share `cursor`, `fresh` and `truncated`, which have
 * to change together whenever a page starts or fills.
 */
#include "layout/engine/flow.hpp"

#include <string>
#include <utility>

#include "image/prepare.hpp"
#include "layout/engine/flow_text.hpp"
#include "layout/engine/place.hpp"
#include "layout/engine/visibility.hpp"
#include "layout_box/resolve.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using model::ItemKind;

void place_flow_item(Ctx& ctx, const model::Item& item, const Region& region, FlowLayouter& flow) {
  // A builder that returns no atom leaves the flow untouched: the cursor stays and a fresh page
  // stays fresh.
  const auto place_auto = [&](std::optional<Atom> atom) {
    if (atom) flow.place(h_auto_margin(std::move(*atom), region), ctx.diagnostics);
  };
  switch (item.kind()) {
    case ItemKind::text: place_text_in_flow(ctx, item.get<model::TextItem>(), region, flow); break;
    case ItemKind::rect: place_auto(ctx.rect_atom(item.get<model::RectItem>(), region)); break;
    case ItemKind::line: flow.place(ctx.line_atom(item.get<model::LineItem>(), region), ctx.diagnostics); break;
    case ItemKind::table: ctx.place_table(item.get<model::TableItem>(), region, flow); break;
    case ItemKind::page_number: ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::page_number_in_body)); break;
    case ItemKind::image: {
      const auto& image = item.get<model::ImageItem>();
      place_auto(ctx.image_atom_keyed(image, region, image::prepare::asset_key(image)));
      break;
    }
    case ItemKind::container: place_auto(ctx.container_atom(item.get<model::ContainerItem>(), region, 1)); break;
    case ItemKind::repeat: ctx.place_repeat(item.get<model::RepeatItem>(), region, flow); break;
    case ItemKind::repeat_flow: ctx.place_repeat_flow(item.get<model::RepeatFlowItem>(), region, flow); break;
    case ItemKind::qr_code: place_auto(ctx.qr_atom(item.get<model::QrCodeItem>(), region)); break;
    case ItemKind::list: place_auto(ctx.list_atom(item.get<model::ListItem>(), region)); break;
    case ItemKind::page_break:
      // A break on a page that holds nothing yet is dropped, so two breaks in a row, or one at the
      // very start, leave no empty page.
      if (!flow.fresh) flow.break_page(ctx.diagnostics);
      break;
    case ItemKind::char_grid: place_char_grid_in_flow(ctx, item.get<model::CharGridItem>(), region, flow); break;
    case ItemKind::ellipse: place_auto(ctx.ellipse_atom(item.get<model::EllipseItem>(), region)); break;
    case ItemKind::checkbox: place_auto(ctx.checkbox_atom(item.get<model::CheckboxItem>(), region)); break;
  }
}

}  // namespace

FlowLayouter::FlowLayouter(const Region& region, double top_, double bottom_)
    : pages(1), top(top_), bottom(bottom_), x(region.x), width(region.width), cursor(top_) {}

bool FlowLayouter::break_page(Diagnostics& out) {
  if (pages.size() < max_pages) {
    // A page mostly holds about what the one before it held: room for that
    // (and a band's few items) spares growing its vectors by doubling.
    const std::size_t items = pages.back().items.size(), boxes = pages.back().boxes.size();
    pages.emplace_back();
    pages.back().items.reserve(items + items / 8);
    pages.back().boxes.reserve(boxes + boxes / 8);
    cursor = top;
    fresh = true;
    return true;
  }
  // Later calls are refused as well, but only the first one reports the overflow.
  if (!truncated) {
    out.push(Diagnostic::new_(DiagnosticCode::page_overflow).arg("max", max_pages));
    truncated = true;
  }
  return false;
}

void FlowLayouter::place(Atom atom, Diagnostics& out) {
  if (truncated) return;
  if (atom.geometry && atom.geometry->w) {
    const ResolvedBox& g = *atom.geometry;
    // How far the right margin edge passes the region's: an atom at x = 50, 500 wide with a right
    // margin of 2, in a region from 50 to 550, is over by 2. It is reported but placed all the
    // same.
    const double over = (g.x + *g.w + g.margin.right) - (x + width);
    if (over > overhang_tolerance) {
      out.push(Diagnostic::new_(DiagnosticCode::flow_item_overflow).arg("over", over).arg("avail", width));
    }
  }
  // With `bottom` 700 and the cursor at 650, an atom 100 tall starts a new page. On a fresh page
  // no break is tried, since another empty page would offer no more room.
  if (bottom < cursor + atom.height && !fresh && !break_page(out)) return;
  // Tested again because the cursor may have moved: an atom 800 tall still exceeds 700 on its new
  // page, so it is reported and placed there, running past the bottom.
  if (bottom < cursor + atom.height) out.push(Diagnostic::new_(DiagnosticCode::section_overflow));
  PageBuild& page = pages.back();
  if (cursor != 0) move_items(atom.items, 0, cursor);
  std::move(atom.items.begin(), atom.items.end(), std::back_inserter(page.items));
  for (PlacedBox& b : atom.boxes) {
    if (cursor != 0) b.shift(0, cursor);
    page.boxes.push_back(std::move(b));
  }
  cursor += atom.height;
  // Even an atom of height 0 ends the fresh state, so a gap or a page break after it takes effect.
  fresh = false;
}

std::vector<PageBuild> Ctx::layout_flow(const model::FlowBody& body, const Region& page_region) {
  // Without a box the flow fills the page region; with one, x is added to the region's left edge,
  // and a width or height that does not resolve falls back to the region's own.
  double fx = page_region.x, fwidth = page_region.width, ftop = 0, fheight = page_region.height.value_or(0);
  if (body.box) {
    const geometry::BoxSpec& b = *body.box;
    fx += layout_box::resolve_x(b.x, page_region, diagnostics).value_or(0);
    ftop = resolve_y(b.y, page_region).value_or(0);
    fwidth = layout_box::resolve_x(b.w, page_region, diagnostics).value_or(page_region.width);
    fheight = resolve_y(b.h, page_region).value_or(page_region.height.value_or(0));
  }
  const Region region{.height = fheight,
                      .x = fx,
                      .width = fwidth,
                      .font_size = style.font_size,
                      .root_font_size = style.root_font_size};
  FlowLayouter flow(region, ftop, ftop + fheight);
  // A gap that is missing, negative or NaN becomes 0, so it can never pull the cursor back up.
  const double gap = [&] {
    const auto g = resolve_y(body.gap, region);
    return g && *g > 0 ? *g : 0.0;
  }();

  const std::size_t body_mark = enter_item("sections.body");
  const std::vector<Visibility> shown = child_visibility(body.items);
  bool first = true;
  // Past the page cap the items are still laid out, so their diagnostics
  // reach the author, but nothing more is placed.
  for (std::size_t i = 0; i < body.items.size(); ++i) {
    if (shown[i] == Visibility::collapsed) continue;
    // Collapsed items were skipped above and add no gap, while blank ones do. On a fresh page the
    // gap is left out, so the first item there starts at the top of the region.
    if (!first && !flow.fresh) flow.cursor += gap;
    first = false;
    const bool blank = shown[i] == Visibility::blank;
    // The mark covers the whole list of pages because one item may spread over several, and
    // blanking has to reach what it put on each.
    const BlankMark mark = draw_mark(flow.pages, anchors.size());
    const std::size_t item_mark = enter_item("items[" + std::to_string(i) + "]");
    place_flow_item(*this, body.items[i], region, flow);
    leave_item(item_mark);
    if (blank) blank_since(flow.pages, mark, anchors);
  }
  leave_item(body_mark);
  // Only the pages leave the flow; the cursor and the truncation flag end with it.
  return std::move(flow.pages);
}

}  // namespace vornask::layout
