// Appending one incremental update to an existing PDF: new and replaced
// objects, a classic cross-reference section for them and a trailer whose
// /Prev points at the input's newest section. The input's bytes are kept
// whole.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "signing/document.hpp"
#include "signing/error.hpp"

namespace vornask::signing {

// The whole new file (input, then the update) and where each written
// object's body begins in it.
class Revision {
 public:
  std::optional<std::uint64_t> body_offset(std::uint32_t number) const;
  // Overwrites bytes.size() bytes at offset, in place; nothing moves.
  Result<void> patch(std::uint64_t offset, std::string_view bytes);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> into_bytes() && { return std::move(bytes_); }

 private:
  friend class RevisionBuilder;
  std::vector<std::uint8_t> bytes_;
  std::map<std::uint32_t, std::uint64_t> body_offsets_;
};

class RevisionBuilder {
 public:
  // A builder over a document that must outlive it. The next free object
  // number is the larger of /Size and the highest in-use number + 1.
  static RevisionBuilder new_(const PdfDocument& doc);

  // Adds the object, or replaces the body set before for that number.
  void set_object(std::uint32_t number, std::string body);
  std::uint32_t next_free() const { return next_free_; }

  Result<Revision> finish() &&;

 private:
  explicit RevisionBuilder(const PdfDocument& doc, std::uint32_t next_free) : doc_(&doc), next_free_(next_free) {}

  const PdfDocument* doc_;
  std::map<std::uint32_t, std::string> objects_;
  std::uint32_t next_free_;
};

}  // namespace vornask::signing

namespace vornask::signing::revision {

// The number as exactly 10 zero-padded decimal digits.
Result<std::string> fixed_offset(std::uint64_t number, Phrase what);

}  // namespace vornask::signing::revision
