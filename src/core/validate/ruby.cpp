/*
 * Checks the ruby entries of text items across the template's sections. Each examined entry gets
 * at most one finding, placed at its own index under `.ruby`.
 */
#include "core/validate/ruby.hpp"


#include "core/validate/collect.hpp"
#include "core/validate/paths.hpp"
#include "core/validate/report.hpp"
#include "core/validate/text.hpp"

namespace vornask::core::validate::ruby {

void check_text_ruby(const template_::items::TextItem& item, std::string_view path, Diagnostics& out) {
  if (item.ruby.empty()) return;
  const std::size_t n = examined(DiagnosticCode::too_many_ruby_entries, item.ruby.size(), max_entries, path, out);
  // The bound is what `examined` returns, not the list size, so entries past it get no findings of
  // their own.
  for (std::size_t i = 0; i < n; ++i) {
    const auto& entry = item.ruby[i];
    const std::string at = indexed(joined(path, ".ruby"), i);
    // Emptiness wins over length: an empty base with a 70-character reading is reported as empty
    // only. A text of 64 characters passes and 65 fails.
    if (entry.base.empty() || entry.text.empty()) {
      out.push(Diagnostic::new_(DiagnosticCode::empty_ruby_entry).with_path(at));
    } else if (char_count(entry.base) > max_entry_chars || char_count(entry.text) > max_entry_chars) {
      out.push(Diagnostic::new_(DiagnosticCode::ruby_entry_too_long).arg("max", max_entry_chars).with_path(at));
    }
  }
}

void check_ruby(const template_::Template& t, Diagnostics& out) {
  collect::walk_sections(t, out, [](const template_::Item& item, const std::string& path, Diagnostics& o) {
    if (const auto* text = item.get_if<template_::items::TextItem>()) check_text_ruby(*text, path, o);
  });
}

}  // namespace vornask::core::validate::ruby
