/*
 * Finds the object number of the document's first page by following the first /Kids entry from the
 * catalog's /Pages down to a node whose /Type is /Page. It never tries a sibling, so an empty or
 * missing /Kids on that path is an error.
 */
#include "signing/document.hpp"

namespace vornask::signing::document::pages {

Result<std::uint32_t> first_page(const PdfDocument& doc) {
  auto catalog = doc.dict_at(doc.root.number);
  if (!catalog) return std::unexpected(catalog.error());
  auto pages = catalog->get_ref("Pages", "the catalog's /Pages");
  if (!pages) return std::unexpected(pages.error());
  if (!*pages) return std::unexpected(SigningError::malformed(0, "a catalog /Pages entry"));

  std::uint32_t node = (*pages)->number;
  for (std::size_t visited = 1;; ++visited) {
    auto dict = doc.dict_at(node);
    if (!dict) return std::unexpected(dict.error());
    if (!dict->empty()) {
      const auto type = dict->get("Type");
      if (type && dict->text(*type) == "/Page") return node;
    }
    // Ends the walk if the tree loops back on itself. The test follows the /Page check, so a page
    // found on the last permitted visit is still returned.
    if (visited == max_depth) return std::unexpected(SigningError::limit_exceeded("page tree depth", max_depth));
    const auto kids = dict->get("Kids");
    if (!kids) return std::unexpected(SigningError::malformed(0, "a page tree node's /Kids"));
    auto elements = object::array_elements(doc.bytes, *kids, "a page tree node's /Kids");
    if (!elements) return std::unexpected(elements.error());
    if (elements->empty()) return std::unexpected(SigningError::malformed(0, "a non-empty /Kids array"));
    auto next = object::parse_ref(doc.bytes, elements->front(), "a /Kids entry");
    if (!next) return std::unexpected(next.error());
    node = next->number;
  }
}

}  // namespace vornask::signing::document::pages
