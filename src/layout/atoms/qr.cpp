// QR code items: the content encoded in 8-bit mode and drawn as one filled
// path of module runs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "layout/box/atom_parts.hpp"
#include "platform/qrencode/qrencode.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using platform::qrencode::Level;

// Counted in bytes, not characters: a character stored in several bytes uses up several.
constexpr std::size_t max_qr_bytes = 1024;
// A threshold for the warning only; smaller modules are still drawn.
constexpr double min_module = 1;
// Left blank on each of the four sides, so it counts twice in the symbol's full width.
constexpr int quiet_modules = 4;

Level level_of(model::EcLevel level) {
  switch (level) {
    case model::EcLevel::low: return Level::low;
    case model::EcLevel::medium: return Level::medium;
    case model::EcLevel::quartile: return Level::quartile;
    case model::EcLevel::high: return Level::high;
  }
  // Reached only by a value that is none of the enumerators.
  return Level::medium;
}

// The symbol at the asked level, then at each higher level for as long as
// the content still fits the same version: the extra protection is free.
std::optional<platform::qrencode::Symbol> raised_symbol(std::span<const std::uint8_t> data, Level asked) {
  // A failure at the asked level ends the search, as there is then no version to hold on to.
  auto symbol = platform::qrencode::encode(data, asked);
  if (!symbol) return symbol;
  // Counts through `Level` as integers, so its enumerators must stay consecutive and ascending,
  // with `high` last.
  for (auto level = static_cast<int>(asked) + 1; level <= static_cast<int>(Level::high); ++level) {
    // Stops at the first level that fails or needs another version and keeps the last one that
    // fitted. Content asked at `medium` that fits the same version at `quartile` but not at `high`
    // ends up at `quartile`.
    auto higher = platform::qrencode::encode(data, static_cast<Level>(level), symbol->version);
    if (!higher || higher->version != symbol->version) break;
    symbol = std::move(higher);
  }
  return symbol;
}

// Reports content that cannot be encoded: none, or more than the cap.
bool encodable(std::string_view text, Diagnostics& out) {
  if (text.empty()) {
    out.push(Diagnostic::new_(DiagnosticCode::empty_qr_code_item));
    return false;
  }
  if (text.size() > max_qr_bytes) {
    out.push(Diagnostic::new_(DiagnosticCode::qr_content_too_long)
                 .arg("bytes", static_cast<double>(text.size()))
                 .arg("max", static_cast<double>(max_qr_bytes)));
    return false;
  }
  return true;
}

// Appends one closed subpath, so many rectangles can share a single path and its fill.
void push_rect(std::vector<image::PathCmd>& cmds, double x0, double y0, double x1, double y1) {
  cmds.emplace_back(image::MoveTo{x0, y0});
  cmds.emplace_back(image::LineTo{x1, y0});
  cmds.emplace_back(image::LineTo{x1, y1});
  cmds.emplace_back(image::LineTo{x0, y1});
  cmds.emplace_back(image::Close{});
}

}  // namespace

// Appends at most one item to `out`, and none if the text is refused or the encoder fails. It
// checks the text itself, so it does not rely on the caller having done so.
void Ctx::qr_modules(std::string_view text, double x, double y, double side, std::vector<LayoutItem>& out,
                     model::EcLevel level) {
  if (!encodable(text, diagnostics)) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto symbol = raised_symbol(std::span(bytes, text.size()), level_of(level));
  if (!symbol) return;
  // The quiet zone comes out of `side`: a symbol 21 modules wide takes 21 + 8 = 29, so a side of
  // 58 gives modules of 2.
  const double module = side / (symbol->width + 2 * quiet_modules);
  // Written as a negation so that NaN is reported too. Drawing goes on after the warning.
  if (!(module >= min_module)) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::qr_module_too_small).arg("module", module).arg("min", min_module));
  }
  const double left = x + quiet_modules * module, top = y + quiet_modules * module;
  layout_tree::PathShape path{.fill = Color{0, 0, 0}};
  for (int r = 0; r < symbol->width; ++r) {
    // The header has no step because both branches move `c` on: one past a light module, or to the
    // end of a dark run.
    for (int c = 0; c < symbol->width;) {
      if (!symbol->at(r, c)) {
        ++c;
        continue;
      }
      // Neighbouring dark modules of a row become one rectangle, which leaves no seams between
      // them and keeps the path short. Dark columns 0 to 6 give a single rectangle 7 modules wide.
      const int start = c;
      while (c < symbol->width && symbol->at(r, c)) ++c;
      push_rect(path.cmds, left + start * module, top + r * module, left + c * module, top + (r + 1) * module);
    }
  }
  out.emplace_back(std::move(path));
}

// Checks size and content before anything is drawn, so a refused item leaves no empty frame
// behind. Once the frame exists an atom is always returned, even if no symbol fits or can be
// encoded.
std::optional<Atom> Ctx::qr_atom(const model::QrCodeItem& item, const Region& region) {
  const ComputedStyle s = resolve_style(item.style_names, *item.style);
  const ResolvedBox box = ResolvedBox::resolve(item.box.get(), region, diagnostics, inset_borders(s.border_width));
  // The negated comparisons turn away NaN along with zero and negative sides.
  if (!box.w || !box.h || !(*box.w > 0) || !(*box.h > 0)) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::qr_missing_size));
    return std::nullopt;
  }
  // `data` takes precedence over `text`. With neither, or with a binding that yields nothing, the
  // check below sees an empty string and reports it.
  std::optional<std::string> content;
  if (item.data) {
    content = resolve_binding(*item.data, nullptr, {});
  } else if (item.text) {
    content = resolve_content(*item.text, nullptr, &item.bindings);
  }
  if (!encodable(content.value_or(std::string()), diagnostics)) return std::nullopt;

  Framed frame = framed(*this, s, box, region);
  std::vector<LayoutItem>& items = frame.items;
  const layout_tree::BoxRect& c = frame.content;
  // The symbol is the largest square the content box holds, centred in it: in 100 by 60 it is 60
  // wide and starts 20 from the left.
  const double side = std::min(c.w, c.h);
  if (side > 0 && std::isfinite(side)) {
    // Marks where the frame's own drawables end, so that the loop below sets the opacity only on
    // what `qr_modules` added. `std::get` there relies on those additions being paths.
    const std::size_t before = items.size();
    qr_modules(*content, c.x + (c.w - side) / 2, c.y + (c.h - side) / 2, side, items,
               item.error_correction.value_or(model::EcLevel::medium));
    for (std::size_t i = before; i < items.size(); ++i) {
      std::get<layout_tree::PathShape>(items[i].v).opacity = frame.opacity;
    }
  }
  return boxed_atom(*this, item.id, box, frame.w, frame.h, std::move(items));
}

}  // namespace vornask::layout
