// A text item as an atom: its content, its box, its paragraph with ruby
// and mark, its box-index entry and its margins.
#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/engine/place.hpp"
#include "layout/text/typeset.hpp"

namespace vornask::layout {
namespace typeset {
namespace {

// Spans past this count are not laid out; text_atom reports the full count once and keeps the
// first ones.
constexpr std::size_t max_spans = 256;
constexpr std::size_t max_span_style_names = 16;

// A ruby size that resolves to a positive finite number; em and % of the
// item's size, rem of the root size.
std::optional<double> ruby_points(const std::optional<geometry::Length>& l, double size, double root) {
  // None here, or for an unusable result below, lets the caller keep the ruby size the paragraph
  // already has. With an item size of 12, both 50 % (50 / 100 * 12) and 0.5 em (0.5 * 12) give 6.
  if (!l) return std::nullopt;
  double v = l->value;
  switch (l->form) {
    case geometry::Length::Form::Pt: break;
    case geometry::Length::Form::Physical: v *= geometry::points_per_unit(l->unit); break;
    case geometry::Length::Form::Percent: v = v / 100 * size; break;
    case geometry::Length::Form::Em: v *= size; break;
    case geometry::Length::Form::Rem: v *= root; break;
  }
  // The check follows the conversion, so it also catches a product that overflowed, as well as
  // zero, a negative value and NaN.
  if (!std::isfinite(v) || v <= 0) return std::nullopt;
  return v;
}

// The minimum is applied last and wins when the limits conflict: a height of 50 with a maximum of
// 40 and a minimum of 60 gives 60.
double clamp_height(double h, const ResolvedBox& box) { return std::max(std::min(h, box.max_h), box.min_h); }

}  // namespace
}  // namespace typeset

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// Spans take precedence over bound data, and data over plain text; an item with none of them
// yields no atom. The paragraph is built before the box, because the box is resolved with the
// paragraph's borders.
std::optional<Atom> Ctx::text_atom(const model::TextItem& item, const Region& region) {
  const ComputedStyle st = resolve_style(item.style_names, *item.style);
  typeset::Para para;
  if (!item.spans.empty()) {
    para = typeset::para_of(*this, st, {});
    para.rich = true;
    if (item.spans.size() > typeset::max_spans) {
      diagnostics.push(Diagnostic::new_(DiagnosticCode::too_many_spans)
                           .arg("count", item.spans.size())
                           .arg("max", typeset::max_spans));
    }
    const std::size_t n = std::min(item.spans.size(), typeset::max_spans);
    para.spans.reserve(n);
    const auto& registry = input.template_.styles;
    for (std::size_t i = 0; i < n; ++i) {
      const model::Span& span = item.spans[i];
      // Only the run properties of a span's style act.
      ComputedStyle ss = st;
      // Each span starts from the item's style, then its named styles overlay it in order and its
      // inline style comes last, so the latest one to set a property wins. Unknown names are
      // skipped.
      const std::size_t names = std::min(span.style_names.size(), typeset::max_span_style_names);
      for (std::size_t k = 0; k < names; ++k) {
        if (const auto it = registry.find(span.style_names[k]); it != registry.end()) ss = ss.overlaid(it->second);
      }
      ss = ss.overlaid(*span.style);
      typeset::RunStyle run = typeset::run_style(*this, ss);
      // Content that does not resolve becomes an empty run instead of being left out, so run i
      // still belongs to span i.
      run.text = resolve_content(span.text.value_or(std::string()), span.data.get(), &item.bindings).value_or("");
      run.link = resolve_link(span.link, item.bindings);
      para.spans.push_back(std::move(run));
    }
  } else if (item.data || item.text) {
    const auto text = item.data ? resolve_content({}, item.data.get(), &item.bindings)
                                : resolve_content(*item.text, nullptr, &item.bindings);
    para = typeset::para_of(*this, st, text.value_or(std::string()));
  } else {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::empty_text_item));
    return std::nullopt;
  }
  para.block.link = resolve_link(item.link, item.bindings);
  para.ruby = item.ruby;
  // Em and percent are taken from the size the paragraph was given, so this has to follow para_of.
  if (const auto r = typeset::ruby_points(item.ruby_size, para.block.size, st.root_font_size)) para.ruby_size = *r;

  const ResolvedBox box = ResolvedBox::resolve(item.box.get(), region, diagnostics, para.borders);
  const double width = box.w_or_fill(region, 1);
  typeset::Frame frame{.x = box.x, .width = width, .padding = box.insets};
  // For vertical text the frame limits the length of a column, and `definite` records whether that
  // length was declared by the item or only follows from the space available.
  if (para.vertical) {
    frame.definite = box.h.has_value();
    if (box.h) {
      frame.length = typeset::clamp_height(*box.h, box);
    } else if (region.height) {
      // A region 200 high with margins of 10 and 20 leaves columns of 170; margins larger than the
      // region leave 0, not a negative length.
      frame.length = std::max(0.0, *region.height - box.margin.top - box.margin.bottom);
    } else {
      frame.length = std::numeric_limits<double>::infinity();
    }
  } else if (box.h) {
    frame.height = typeset::clamp_height(*box.h, box);
  }

  // The mark has to be taken before the first layout, since that layout is only a trial if a size
  // limit turns out to bind.
  const MeasureMark trial = begin_measure();
  typeset::Laid laid = typeset::lay_paragraph(*this, para, frame);
  // A declared height was clamped before layout, so only a height that came from the content can
  // break a limit here. Content 18 high under a minimum of 30 is laid out again at 30.
  if (!box.h && (laid.height < box.min_h || laid.height > box.max_h)) {
    // A size limit binds: lay out again in the box it gives.
    end_measure(trial);
    const double h = typeset::clamp_height(laid.height, box);
    if (para.vertical) {
      frame.length = h;
      frame.definite = true;
    } else {
      frame.height = h;
    }
    laid = typeset::lay_paragraph(*this, para, frame);
  }
  if (laid.ruby_overflow) diagnostics.push(Diagnostic::new_(DiagnosticCode::ruby_overflow).arg("min", 4));

  PlacedBox entry = placed_box(item_path(), item.id, box, width, laid.height);
  // The metrics go into the entry first because mark_paths is given the entry; it also reads the
  // block's style, so the block may be moved out only after that.
  entry.text = std::move(laid.metrics);
  entry.linked = para.block.link.has_value() ||
                 std::any_of(para.spans.begin(), para.spans.end(), [](const auto& s) { return s.link.has_value(); });
  typeset::MarkPaths mark;
  if (item.mark) mark = typeset::mark_paths(*this, *item.mark, entry, laid.block.style->font_size);

  Atom atom;
  atom.geometry = box;
  // Decoration, mark fill, text and mark outline are appended in this order, which settles what
  // lies over what when items are drawn in sequence.
  if (laid.decoration) laid.decoration->emit(atom.items, 0, laid.height);
  if (mark.fill) atom.items.emplace_back(std::move(*mark.fill));
  // A clip takes the place of both the block and its ruby, so neither is appended beside it.
  if (laid.clip) {
    atom.items.emplace_back(std::move(*laid.clip));
  } else {
    atom.items.emplace_back(std::move(laid.block));
    for (auto& r : laid.ruby) atom.items.emplace_back(std::move(r));
  }
  if (mark.outline) atom.items.emplace_back(std::move(*mark.outline));
  atom.boxes.push_back(std::move(entry));
  atom.height = laid.height;
  // Kept on the context, not in the atom: the next text atom built overwrites it, so it must be
  // used before then.
  ruby_lines = std::move(laid.ruby_lines);
  return with_vertical_margin(std::move(atom), box.margin.top, box.margin.bottom);
}

}  // namespace vornask::layout
