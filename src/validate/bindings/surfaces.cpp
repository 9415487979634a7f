/*
 * Collects an item's interpolating strings without their paths and reports brace groups that
 * scan_suspect_keys finds in a text.
 */
#include "validate/bindings/surfaces.hpp"

#include <type_traits>

namespace vornask::validate {

// The views point into the item and must not outlive it. Kinds not named below, containers among
// them, give an empty result.
std::vector<std::string_view> interpolated_strings(const model::Item& item) {
  std::vector<std::string_view> out;
  // The unused, defaulted path lets one callback serve the helpers that pass a path and the direct
  // calls that do not.
  const auto add = [&](Text text, const std::string& = {}) {
    if (text) out.push_back(*text);
  };
  item.visit([&](const auto& r) {
    using R = std::decay_t<decltype(r)>;
    if constexpr (std::is_same_v<R, model::TextItem>) {
      for_each_text_surface(r, {}, add, [](const auto&, const auto&) {});
    } else if constexpr (std::is_same_v<R, model::TableItem>) {
      for_each_table_label(r, {}, add);
    } else if constexpr (std::is_same_v<R, model::ImageItem>) {
      add(link_url(r.link));
    } else if constexpr (std::is_same_v<R, model::QrCodeItem> ||
                         std::is_same_v<R, model::CharGridItem> ||
                         std::is_same_v<R, model::ListItem>) {
      add(Text(r.text));
    }
  });
  return out;
}

void check_suspect_keys(std::string_view text, std::string_view path, diagnostics::Diagnostics& out) {
  for (const std::string& key : parse::scan_suspect_keys(text)) {
    out.push(diagnostics::Diagnostic::new_(diagnostics::DiagnosticCode::interpolation_key_charset)
                 .arg("text", "{" + key + "}")
                 .with_path(path));
  }
}

}  // namespace vornask::validate
