/*
 * Turns a template into finished pages: it resolves the margins, lays out the body as a flow or as
 * one absolute page, puts the header and footer around each page, and places the anchored items
 * last. Body and bands are laid out with y = 0 at the top margin, and each assembled page is then
 * moved down once. The bands wait for the body because they are handed the page count. One `Ctx`
 * carries diagnostics, anchors and margins through these steps and gives up its diagnostics only
 * at the end.
 */
#include "layout/engine/entry.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "layout/engine/place.hpp"
#include "layout/engine/visibility.hpp"
#include "layout_box/resolve.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// The single page of an absolute body: every item at its own position.
PageBuild layout_absolute_body(Ctx& ctx, const model::AbsoluteBody& body, const Region& region) {
  PageBuild page;
  const std::size_t body_mark = ctx.enter_item("sections.body");
  // Worked out while the body's segment is on the path, so a diagnostic raised here without a path
  // is given "sections.body".
  const std::vector<Visibility> shown = ctx.child_visibility(body.items);
  for (std::size_t i = 0; i < body.items.size(); ++i) {
    if (shown[i] == Visibility::collapsed) continue;
    const bool blank = shown[i] == Visibility::blank;
    // Taken before the item is laid out, so that it tells what was on the page and in the anchor
    // queue from what the item adds.
    const BlankMark mark = draw_mark(std::span<const PageBuild>(&page, 1), ctx.anchors.size());
    const std::size_t item_mark = ctx.enter_item("items[" + std::to_string(i) + "]");
    ctx.place_absolute_item(body.items[i], region, page);
    ctx.leave_item(item_mark);
    // A blank item goes through the same layout as a shown one, its diagnostics included; only
    // afterwards is its output since `mark` handed over for blanking.
    if (blank) blank_since(std::span<PageBuild>(&page, 1), mark, ctx.anchors);
  }
  ctx.leave_item(body_mark);
  return page;
}

void append_page(PageBuild& to, PageBuild&& from) {
  // The first part with any content is taken over whole, which spares moving its entries one by
  // one.
  if (to.items.empty() && to.boxes.empty()) {
    to = std::move(from);
    return;
  }
  to.items.insert(to.items.end(), std::make_move_iterator(from.items.begin()), std::make_move_iterator(from.items.end()));
  to.boxes.insert(to.boxes.end(), std::make_move_iterator(from.boxes.begin()), std::make_move_iterator(from.boxes.end()));
}

void shift_down(PageBuild& page, double dy) {
  // Drawables and box entries move by the same amount, or the box index would no longer match what
  // is drawn.
  move_items(page.items, 0, dy);
  for (PlacedBox& b : page.boxes) b.shift(0, dy);
}

}  // namespace

std::array<double, 4> Ctx::resolve_page_margin(double page_width, double page_height) {
  const Region page{.height = page_height,
                    .x = 0,
                    .width = page_width,
                    .font_size = style.font_size,
                    .root_font_size = style.root_font_size};
  const auto sides = input.template_.page.margin.edges();
  std::array<double, 4> m{};  // top, right, bottom, left
  for (std::size_t i = 0; i < 4; ++i) m[i] = layout_box::resolve_x(sides[i], page, diagnostics).value_or(0);
  const auto consumed = [&](std::string_view axis, double a, double b, std::string_view dimension, double total) {
    // Margins that fill the axis exactly count as too large: 300 + 295 on a width of 595 sets both
    // to 0, while 300 + 290 stands and leaves 5.
    if (!(a + b >= total)) return false;
    diagnostics.push(Diagnostic::new_(DiagnosticCode::page_margin_too_large)
                         .arg("axis", axis)
                         .arg("a", a)
                         .arg("b", b)
                         .arg("dimension", dimension)
                         .arg("total", total));
    return true;
  };
  // Each axis is judged alone, so sides that are too wide leave the top and bottom margins as they
  // are.
  if (consumed("left+right", m[3], m[1], "width", page_width)) m[3] = m[1] = 0;
  if (consumed("top+bottom", m[0], m[2], "height", page_height)) m[0] = m[2] = 0;
  return m;
}

namespace assemble {

LayoutResult layout(const LayoutInput& input) {
  const model::Template& t = input.template_;
  Ctx ctx(input, root_style(t));

  const auto [page_width, page_height] = t.page.dimensions_pt();
  if (t.page.orientation == geometry::Orientation::landscape &&
      std::holds_alternative<geometry::PageSize::Custom>(t.page.size.value)) {
    ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::orientation_ignored));
  }
  ctx.page_margin = ctx.resolve_page_margin(page_width, page_height);
  const auto [top, right, bottom, left] = ctx.page_margin;
  const Region region{.height = page_height - top - bottom,
                      .x = left,
                      .width = page_width - left - right,
                      .font_size = ctx.style.font_size,
                      .root_font_size = ctx.style.root_font_size};

  layout_tree::DocumentMetadata metadata = ctx.document_metadata();

  std::vector<PageBuild> pages;
  if (const auto* flow = std::get_if<model::FlowBody>(&t.sections.body.value)) {
    pages = ctx.layout_flow(*flow, region);
  } else {
    // `std::get` throws on a body of another kind, so a new kind needs its own branch before this
    // one.
    pages.push_back(layout_absolute_body(ctx, std::get<model::AbsoluteBody>(t.sections.body.value), region));
  }

  // Header under the body, footer over it.
  const std::uint64_t count = pages.size();
  for (std::uint64_t n = 0; n < count; ++n) {
    PageBuild page;
    if (t.sections.header) append_page(page, ctx.layout_band(*t.sections.header, "sections.header", n + 1, count, region));
    append_page(page, std::move(pages[n]));
    if (t.sections.footer) append_page(page, ctx.layout_band(*t.sections.footer, "sections.footer", n + 1, count, region));
    // This comes before the anchors are drained, so anchored items are not moved by it;
    // drain_anchors is handed `top` instead.
    if (top != 0) shift_down(page, top);
    pages[n] = std::move(page);
  }

  ctx.drain_anchors(pages, region, top);

  LayoutResult out;
  out.document.page_width = page_width;
  out.document.page_height = page_height;
  out.document.metadata = std::move(metadata);
  out.document.pages.reserve(pages.size());
  out.boxes.pages.reserve(pages.size());
  // The pages are kept until the document is drawn: without spare room.
  for (PageBuild& page : pages) {
    page.items.shrink_to_fit();
    page.boxes.shrink_to_fit();
    // Both lists grow together, so entry n of the box index belongs to page n of the document.
    out.document.pages.push_back({std::move(page.items)});
    out.boxes.pages.push_back(std::move(page.boxes));
  }
  // The flag is reported here once, however many items ran into the spent budget.
  if (ctx.budget_exhausted) ctx.diagnostics.push(Diagnostic::new_(DiagnosticCode::reflow_budget_exhausted));
  ctx.diagnostics.dedup();
  out.diagnostics = std::move(ctx.diagnostics);
  out.margins = ctx.page_margin;
  return out;
}

}  // namespace assemble
}  // namespace vornask::layout
