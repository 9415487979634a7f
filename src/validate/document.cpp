/*
 * Checks the document metadata in two stages. It first reports lists over the cap, then gathers
 * the texts with their paths and runs the key checks on each, so single texts and list entries are
 * treated alike.
 */
#include "validate/document.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "validate/bindings/bindings.hpp"
#include "validate/paths.hpp"
#include "validate/report.hpp"

namespace vornask::validate {

void check_document(const model::Template& t, const BindingContext& ctx, Diagnostics& out) {
  const auto& meta = t.document;
  const std::pair<std::string_view, const std::vector<std::string>*> lists[] = {{"keywords", &meta.keywords},
                                                                                 {"authors", &meta.authors}};
  for (const auto& [key, entries] : lists) {
    // The cap is inclusive: 64 entries pass and 65 are reported.
    if (entries->size() <= max_metadata_entries) continue;
    out.push(Diagnostic::new_(DiagnosticCode::too_many_document_entries)
                 .arg("key", key)
                 .arg("count", entries->size())
                 .arg("max", max_metadata_entries)
                 .with_path(joined("document.", key)));
  }

  // The paths are owned because they are built here, while the texts are views into the template's
  // metadata.
  std::vector<std::pair<std::string, std::string_view>> texts;
  const std::pair<std::string_view, const std::optional<std::string>*> singles[] = {
      {"title", &meta.title}, {"description", &meta.description}, {"language", &meta.language}};
  for (const auto& [key, text] : singles) {
    if (*text) texts.emplace_back(joined("document.", key), **text);
  }
  for (const auto& [key, entries] : lists) {
    // Entries past the cap are not examined. With 70 keywords there is one finding for the count,
    // and the first 64 are still checked.
    const std::size_t n = std::min(entries->size(), max_metadata_entries);
    for (std::size_t i = 0; i < n; ++i) texts.emplace_back(indexed(joined("document.", key), i), (*entries)[i]);
  }

  for (const auto& [path, text] : texts) {
    check_suspect_keys(text, path, out);
    for_each_key(text, [&](const parse::Key& key) {
      check_scalar_binding(ctx, key.name, key.format, false, path, out);
    });
  }
}

}  // namespace vornask::validate
