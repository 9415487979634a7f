// A small, strict reader of existing PDF files: the classic cross-reference
// chain, the newest trailer and single dictionaries read as spans. It
// builds no object tree and decodes no value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "signing/bytes.hpp"
#include "signing/dict.hpp"
#include "signing/error.hpp"
#include "signing/object.hpp"

namespace vornask::signing {

// Where an in-use object's header ("n 0 obj") begins.
struct XrefEntry {
  std::uint32_t number = 0;
  std::uint64_t offset = 0;
  friend bool operator==(const XrefEntry&, const XrefEntry&) = default;
};

class PdfDocument {
 public:
  static constexpr std::size_t tail_length = 2048;
  static constexpr std::size_t max_sections = 32;
  static constexpr std::uint64_t max_xref_entries = 1'048'576;

  // Reads the whole file; the document borrows `input`.
  static Result<PdfDocument> parse(Bytes input);

  // The offset just after the "obj" keyword of the object's header.
  Result<std::size_t> body_start(std::uint32_t number) const;
  // The dictionary the object holds.
  Result<Dict> dict_at(std::uint32_t number) const;
  // The value of the first trailer entry with that key.
  std::optional<Span> trailer_value(std::string_view key) const { return trailer.get(key); }
  // The header offset the cross-reference chain gives the object.
  std::optional<std::uint64_t> offset_of(std::uint32_t number) const;
  // The raw bytes of a span of the input.
  std::string_view text(Span s) const { return signing::text(bytes, s); }

  Bytes bytes;
  // The newest trailer: the one startxref leads to.
  Dict trailer;
  // In-use entries only, ascending by number; for a number named by
  // several sections, the newest section's entry.
  std::vector<XrefEntry> xref;
  // The offset of the newest cross-reference section.
  std::uint64_t startxref = 0;
  Ref root;
  std::uint32_t size = 0;
  // How much of the chain's caps the file uses: sections read and entries
  // counted against the entry budget. A writer appending a section checks
  // them, so that what it writes still reads.
  std::size_t sections = 0;
  std::uint64_t entries_read = 0;
};

}  // namespace vornask::signing

namespace vornask::signing::document::pages {

inline constexpr std::size_t max_depth = 32;

// The object number of the first page: the first kid of each node down
// from the catalog's /Pages, to the first node whose /Type is /Page.
Result<std::uint32_t> first_page(const PdfDocument& doc);

}  // namespace vornask::signing::document::pages
