/*
 * Decides whether a link target may be attached to laid-out content and searches such content for
 * links. Ctx::resolve_link resolves the template text and hands it to check_link_url, which yields
 * either a trimmed URL or a reason that becomes a warning. Separately, linked and item_linked call
 * each other to search down through nested clips.
 */
#include "layout/engine/link.hpp"

#include <algorithm>
#include <array>

#include "geometry/scan.hpp"
#include "platform/base/ascii.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

constexpr std::array<std::string_view, 4> link_schemes{"http:", "https:", "mailto:", "tel:"};

bool starts_with_scheme(std::string_view url) {
  return std::any_of(link_schemes.begin(), link_schemes.end(), [&](std::string_view scheme) {
    return url.size() >= scheme.size() && platform::ascii::iequals(url.substr(0, scheme.size()), scheme);
  });
}

bool item_linked(const LayoutItem& item) {
  if (const auto* text = std::get_if<layout_tree::TextBlock>(&item.v)) {
    if (text->style->link) return true;
    return std::any_of(text->lines.begin(), text->lines.end(), [](const layout_tree::TextLine& line) {
      return std::any_of(line.runs.begin(), line.runs.end(), [](const layout_tree::TextRun& r) { return r.link.has_value(); });
    });
  }
  if (const auto* image = std::get_if<layout_tree::ImageShape>(&item.v)) return image->link.has_value();
  if (const auto* clip = std::get_if<layout_tree::ClipShape>(&item.v)) return linked(clip->items);
  return false;
}

}  // namespace

// Bytes are compared as unsigned, since a signed char would make every byte from 0x80 up negative
// and so below 0x20.
bool has_control_chars(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7f) return true;
    // U+0080..U+009F are C2 80..C2 9F in UTF-8.
    if (b == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return true;
    }
  }
  return false;
}

// The order decides which reason is given when several apply: size is measured after trimming, so
// surrounding white space does not count towards the limit, and the scheme is looked at last.
LinkCheck check_link_url(std::string_view text) {
  const std::string_view url = geometry::trim_white_space(text);
  if (url.empty()) return LinkReject::empty;
  if (url.size() > max_link_bytes) return LinkReject::too_long;
  if (has_control_chars(url)) return LinkReject::control_chars;
  if (!starts_with_scheme(url)) return LinkReject::unsupported_scheme;
  return std::string(url);
}

bool linked(std::span<const LayoutItem> items) { return std::any_of(items.begin(), items.end(), item_linked); }

// An absent link and content that resolves to nothing both give no link without a warning from
// here; only a refused URL adds one.
std::optional<std::string> Ctx::resolve_link(const std::optional<model::Link>& link, const model::BindingMap& bindings) {
  if (!link) return std::nullopt;
  std::optional<std::string> text = resolve_content(link->url, nullptr, &bindings);
  if (!text) return std::nullopt;
  LinkCheck checked = check_link_url(*text);
  if (auto* url = std::get_if<std::string>(&checked)) return std::move(*url);
  switch (std::get<LinkReject>(checked)) {
    case LinkReject::empty: diagnostics.push(Diagnostic::new_(DiagnosticCode::empty_link_url)); break;
    case LinkReject::too_long:
      diagnostics.push(Diagnostic::new_(DiagnosticCode::link_url_too_long).arg("max", max_link_bytes));
      break;
    // Control characters share the warning of an unsupported scheme, so the two reasons look alike
    // in the diagnostics.
    case LinkReject::control_chars:
    case LinkReject::unsupported_scheme:
      diagnostics.push(Diagnostic::new_(DiagnosticCode::unsupported_link_scheme));
      break;
  }
  return std::nullopt;
}

}  // namespace vornask::layout
