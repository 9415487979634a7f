/*
 * Finds style keys that have no effect on the style of a rect, ellipse, check box or text mark.
 * The style itself tells which of its keys are ignored, and all of them go into one finding per
 * style.
 */
#include "validate/shapes.hpp"

#include "validate/collect.hpp"
#include "validate/paths.hpp"
#include "validate/report.hpp"
#include "validate/style_keys.hpp"

namespace vornask::validate {

void flag_inert(const style::Style& style, std::string_view item_word, std::string_view path, Diagnostics& out) {
  const auto keys = style.ignored_shape_keys();
  if (keys.empty()) return;
  out.push(Diagnostic::new_(DiagnosticCode::shape_style_ignored)
               .arg("item", item_word)
               .arg("keys", key_list(keys))
               .with_path(path));
}

void check_shape_style(const model::Item& item, std::string_view path, Diagnostics& out) {
  if (const auto* text = item.get_if<model::TextItem>()) {
    // A mark has a style of its own, so its finding points below the text at ".mark".
    if (text->mark) flag_inert(text->mark->style, "mark", joined(path, ".mark"), out);
  } else if (const auto* rect = item.get_if<model::RectItem>()) {
    // The style is dereferenced unchecked, so it must be set before this runs.
    flag_inert(*rect->style, item.kind_name(), path, out);
  } else if (const auto* ellipse = item.get_if<model::EllipseItem>()) {
    flag_inert(*ellipse->style, item.kind_name(), path, out);
  } else if (const auto* box = item.get_if<model::CheckboxItem>()) {
    flag_inert(*box->style, item.kind_name(), path, out);
  }
}

}  // namespace vornask::validate
