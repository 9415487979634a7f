// List items: an array drawn one entry per line, never wrapped, cut short
// with a line that counts what was left out when the box is too short or
// the array too long.
#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "layout/box/atom_parts.hpp"
#include "layout/text/chain.hpp"
#include "parse/interpolate.hpp"
#include "platform/json/json.hpp"
#include "text/shape.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// Entries drawn at most; the others still count into the overflow line.
constexpr std::size_t max_list_entries = 1000;
constexpr std::string_view default_overflow_text = "+{count}";

// One line: line breaks of the text are spaces.
std::string one_line(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::erase(text, '\r');
  return text;
}

// A scalar entry as it stands: a string unchanged, anything else in its
// plain JSON form, null as nothing.
std::string scalar_text(const parse::Value& entry) {
  if (const auto* s = std::get_if<std::string>(&entry.v)) return *s;
  if (std::holds_alternative<std::nullptr_t>(entry.v)) return {};
  return platform::json::write(entry);
}

}  // namespace

std::optional<Atom> Ctx::list_atom(const model::ListItem& item, const Region& region) {
  const ComputedStyle s = resolve_style(item.style_names, *item.style);
  const model::Binding& data = item.data;

  // The array: a field of the element being laid out, unless the binding
  // asks for the document's params.
  const parse::Value* source = &input.params;
  std::string element_of;
  if (data.scope != model::BindingScope::document && scope && scope->element) {
    source = scope->element.get();
    element_of = scope->label_a;
  }
  const parse::Value* found = parse::resolve_path(*source, data.key);
  if (found == nullptr) {
    const std::string where = source != &input.params ? element_of + " element " : std::string();
    diagnostics.push(Diagnostic::new_(DiagnosticCode::missing_data).arg("scope", where).arg("key", data.key));
    return std::nullopt;
  }
  const auto* entries = std::get_if<platform::json::Array>(&found->v);
  if (entries == nullptr) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::not_an_array).arg("key", data.key));
    return std::nullopt;
  }
  if (s.writing_mode == style::WritingMode::vertical_rl) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::vertical_text_unsupported).arg("feature", "list"));
  }

  // The lines' style: the text properties, checked once here, without the
  // list's own box (the list draws that around all of them).
  ComputedStyle lines_style = s.child();
  lines_style.font_size = sane_font_size(s.font_size);
  lines_style.line_height = sane_line_height(s.line_height);
  lines_style.writing_mode.reset();
  const double pitch = lines_style.font_size * lines_style.line_height;

  const ResolvedBox box = ResolvedBox::resolve(item.box.get(), region, diagnostics, inset_borders(s.border_width));
  const auto& in = box.insets;
  const double w = box.w_or_fill(region, 0);
  const std::optional<double> fixed_h =
      box.h ? std::optional<double>(clamp_height(box, *box.h)) : std::nullopt;

  // How many entries are drawn: all that fit, else one line fewer than fit
  // and the overflow line; never more than the cap.
  const std::size_t total = entries->size();
  std::size_t fit = total;
  if (fixed_h) {
    const double lines = std::floor(std::max(0.0, *fixed_h - in.top - in.bottom) / pitch + 1e-9);
    fit = std::isfinite(lines) && lines < static_cast<double>(total) ? static_cast<std::size_t>(lines) : total;
  }
  std::size_t drawn = std::min(total, max_list_entries);
  if (total > fit) drawn = std::min(drawn, fit == 0 ? 0 : fit - 1);
  const std::size_t left_out = total - drawn;

  std::vector<std::string> lines;
  lines.reserve(drawn + 1);
  const auto segments = item.text ? parse::parse_segments(*item.text) : std::vector<parse::Segment>{};
  for (std::size_t i = 0; i < drawn; ++i) {
    const parse::Value& entry = (*entries)[i];
    if (!item.text) {
      lines.push_back(one_line(scalar_text(entry)));
      continue;
    }
    std::string text;
    for (const parse::Segment& segment : segments) {
      if (const auto* literal = std::get_if<parse::Literal>(&segment)) {
        text += literal->text;
        continue;
      }
      const auto& key = std::get<parse::Key>(segment);
      const auto declared = item.bindings.find(key.name);
      model::Binding binding = declared != item.bindings.end() ? declared->second : model::Binding{.key = key.name, .format = {}, .placeholder = {}, .scope = {}};
      if (key.format) binding.format = key.format;
      text += resolve_binding(binding, &entry, data.key);
    }
    lines.push_back(one_line(std::move(text)));
  }
  if (left_out > 0) {
    std::string text;
    for (const parse::Segment& segment : parse::parse_segments(item.overflow_text ? std::string_view(*item.overflow_text) : default_overflow_text)) {
      if (const auto* literal = std::get_if<parse::Literal>(&segment)) {
        text += literal->text;
      } else if (const auto& key = std::get<parse::Key>(segment); key.name == "count") {
        text += std::to_string(left_out);
      } else {
        const auto declared = item.bindings.find(key.name);
        const model::Binding bare{.key = key.name, .format = key.format, .placeholder = {}, .scope = {}};
        text += resolve_binding(declared != item.bindings.end() ? declared->second : bare, nullptr, {});
      }
    }
    lines.push_back(one_line(std::move(text)));
  }

  // A line wider than the content box runs past it rather than wrapping:
  // the block is then as wide as its widest line.
  double widest = 0;
  const ResolvedChain chain = resolved_chain(lines_style);
  const vornask::text::ShapeOptions options{.letter_spacing = lines_style.letter_spacing};
  for (const std::string& line : lines) {
    widest = std::max(widest, vornask::text::run_width(chain.chain(), line, lines_style.font_size, options));
  }
  const double content_w = std::max(0.0, w - in.left - in.right);
  const double block_w = widest > content_w && std::isfinite(widest) ? in.left + widest + 1 + in.right : w;

  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  const Edges padding{in.top, in.right, in.bottom, in.left};
  BlockOut block;
  if (!lines.empty()) block = text_block(joined, lines_style, box.x, block_w, std::nullopt, padding, std::nullopt);
  const double natural = lines.empty() ? in.top + in.bottom : block.height;
  const double h = fixed_h.value_or(clamp_height(box, natural));

  std::vector<LayoutItem> items;
  if (const auto paint = decoration_paint(s, box.x, w, h)) paint->emit(items, 0, h);
  std::move(block.items.begin(), block.items.end(), std::back_inserter(items));
  Atom atom = boxed_atom(*this, item.id, box, w, h, std::move(items));
  // The lines' metrics, so a row can align the list by its first baseline.
  if (!block.boxes.empty()) atom.boxes.front().text = std::move(block.boxes.front().text);
  return atom;
}

}  // namespace vornask::layout
