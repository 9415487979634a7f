#include "layout/engine/flow_text.hpp"

#include "layout/engine/place.hpp"

namespace vornask::layout {

void place_text_in_flow(Ctx& ctx, const model::TextItem& item, const Region& region, FlowLayouter& flow) {
  ctx.in_flow = true;
  ctx.ruby_lines.clear();
  ctx.block_chrome.reset();
  std::optional<Atom> atom = ctx.text_atom(item, region);
  ctx.in_flow = false;
  ctx.ruby_lines.clear();
  ctx.block_chrome.reset();
  if (atom) flow.place(h_auto_margin(std::move(*atom), region), ctx.diagnostics);
}

void place_char_grid_in_flow(Ctx& ctx, const model::CharGridItem& item, const Region& region, FlowLayouter& flow) {
  if (auto atom = ctx.char_grid_atom(item, region)) flow.place(h_auto_margin(std::move(*atom), region), ctx.diagnostics);
}

}  // namespace vornask::layout
