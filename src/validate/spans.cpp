/*
 * Checks the spans of a text item, first against the item's own content and then one by one for
 * content and style keys. An item without spans gives no findings.
 */
#include "validate/spans.hpp"

#include "validate/collect.hpp"
#include "validate/paths.hpp"
#include "validate/report.hpp"
#include "validate/style_keys.hpp"

namespace vornask::validate {

void check_text_spans(const model::TextItem& item, std::string_view path, Diagnostics& out) {
  if (item.spans.empty()) return;
  if (item.text || item.data) {
    out.push(Diagnostic::new_(DiagnosticCode::span_content_conflict).arg("winner", "spans").with_path(path));
  }
  // Bounds the loop: of 300 spans, 0 to 255 are looked at.
  const std::size_t n = examined(DiagnosticCode::too_many_spans, item.spans.size(), max_spans, path, out);
  for (std::size_t j = 0; j < n; ++j) {
    const auto& span = item.spans[j];
    const std::string at = indexed(joined(path, ".spans"), j);
    if (!span.text && !span.data) {
      out.push(Diagnostic::new_(DiagnosticCode::empty_span).with_path(at));
    } else if (span.text && span.data) {
      // Precedence differs by level: spans win over the item's text or data, but inside a span
      // data wins over text.
      out.push(Diagnostic::new_(DiagnosticCode::span_content_conflict).arg("winner", "data").with_path(at));
    }
    // Runs for an empty span too, so one span can give two findings.
    const auto keys = span.style->ignored_span_keys();
    if (!keys.empty()) {
      out.push(Diagnostic::new_(DiagnosticCode::ignored_span_style).arg("keys", key_list(keys)).with_path(at));
    }
  }
}

void check_item_spans(const model::Item& item, std::string_view path, Diagnostics& out) {
  if (const auto* text = item.get_if<model::TextItem>()) check_text_spans(*text, path, out);
}

}  // namespace vornask::validate
