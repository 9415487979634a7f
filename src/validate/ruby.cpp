/*
 * Checks the ruby entries of a text item: their number first, then each examined entry for an
 * empty or overlong part. Other kinds of items pass without a finding.
 */
#include "validate/ruby.hpp"

#include "validate/collect.hpp"
#include "validate/paths.hpp"
#include "validate/report.hpp"
#include "validate/text.hpp"

namespace vornask::validate {

void check_text_ruby(const model::TextItem& item, std::string_view path, Diagnostics& out) {
  if (item.ruby.empty()) return;
  // Of 300 entries, the first 256 are examined after a single finding for the count.
  const std::size_t n = examined(DiagnosticCode::too_many_ruby_entries, item.ruby.size(), max_ruby_entries, path, out);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& entry = item.ruby[i];
    const std::string at = indexed(joined(path, ".ruby"), i);
    // An entry gets at most one finding: with an empty base and an overlong text, only the
    // emptiness is reported.
    if (entry.base.empty() || entry.text.empty()) {
      out.push(Diagnostic::new_(DiagnosticCode::empty_ruby_entry).with_path(at));
    } else if (char_count(entry.base) > max_entry_chars || char_count(entry.text) > max_entry_chars) {
      out.push(Diagnostic::new_(DiagnosticCode::ruby_entry_too_long).arg("max", max_entry_chars).with_path(at));
    }
  }
}

void check_item_ruby(const model::Item& item, std::string_view path, Diagnostics& out) {
  if (const auto* text = item.get_if<model::TextItem>()) check_text_ruby(*text, path, out);
}

}  // namespace vornask::validate
