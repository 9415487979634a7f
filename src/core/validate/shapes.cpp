/*
 * Reports style keys that have no effect on rectangles, ellipses, check boxes and text marks. The
 * section walk picks the style by item kind, and `flag_inert` turns its ignored keys into one
 * finding.
 */
#include "core/validate/shapes.hpp"

#include "core/validate/collect.hpp"
#include "core/validate/paths.hpp"
#include "core/validate/report.hpp"
#include "core/validate/style_keys.hpp"

namespace vornask::core::validate::shapes {

void flag_inert(const style::Style& style, std::string_view item_word, std::string_view path, Diagnostics& out) {
  const auto keys = style.ignored_shape_keys();
  // A style with nothing to report must leave here, or an empty key list would be pushed. Three
  // ignored keys still make one finding.
  if (keys.empty()) return;
  out.push(Diagnostic::new_(DiagnosticCode::shape_style_ignored)
               .arg("item", item_word)
               .arg("keys", key_list(keys))
               .with_path(path));
}

void check_shape_styles(const template_::Template& t, Diagnostics& out) {
  collect::walk_sections(t, out, [](const template_::Item& item, const std::string& path, Diagnostics& o) {
    if (const auto* text = item.get_if<template_::items::TextItem>()) {
      // Only the mark's style is tested, not the text's own, hence the fixed word and the longer
      // path.
      if (text->mark) flag_inert(text->mark->style, "mark", joined(path, ".mark"), o);
    } else if (const auto* rect = item.get_if<template_::items::RectItem>()) {
      flag_inert(*rect->style, item.kind_name(), path, o);
    } else if (const auto* ellipse = item.get_if<template_::marks::EllipseItem>()) {
      flag_inert(*ellipse->style, item.kind_name(), path, o);
    } else if (const auto* box = item.get_if<template_::marks::CheckboxItem>()) {
      flag_inert(*box->style, item.kind_name(), path, o);
    }
  });
}

}  // namespace vornask::core::validate::shapes
