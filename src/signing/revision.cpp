/*
 * Appends an update to a copy of the input. Bodies gathered by set_object are written in number
 * order by finish, which notes where each one lands and builds the cross-reference table and
 * trailer from those positions. The Revision it returns can then be patched in place, with
 * body_offset leading a caller to the text to overwrite.
 */
#include "signing/revision.hpp"

#include <algorithm>
#include <string>

namespace vornask::signing {

namespace revision {

// Digits are filled in from the right over a string of zeros, so 1234 gives "0000001234" and 0
// stays all zeros. The limit keeps the index from running below the first digit.
Result<std::string> fixed_offset(std::uint64_t number, Phrase what) {
  constexpr std::uint64_t largest = 9'999'999'999;
  if (number > largest) return std::unexpected(SigningError::out_of_range(0, what));
  std::string digits(10, '0');
  for (std::size_t i = digits.size(); number != 0; number /= 10) digits[--i] = static_cast<char>('0' + number % 10);
  return digits;
}

}  // namespace revision

namespace {

void append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void append_number(std::vector<std::uint8_t>& out, std::uint64_t n) { append(out, std::to_string(n)); }

}  // namespace

// Gives nothing for a number this update did not write, even if the input has such an object.
std::optional<std::uint64_t> Revision::body_offset(std::uint32_t number) const {
  const auto it = body_offsets_.find(number);
  if (it == body_offsets_.end()) return std::nullopt;
  return it->second;
}

Result<void> Revision::patch(std::uint64_t offset, std::string_view bytes) {
  // Written as a subtraction so that a huge offset cannot wrap the sum and pass.
  if (offset > bytes_.size() || bytes.size() > bytes_.size() - offset) {
    return std::unexpected(SigningError::out_of_range(offset, "a placeholder to patch"));
  }
  // The length stays the same, so the offsets already written in the cross-reference table remain
  // right.
  std::ranges::copy(bytes, bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
  return {};
}

RevisionBuilder RevisionBuilder::new_(const PdfDocument& doc) {
  std::uint32_t next = doc.size;
  // Takes the last entry as the highest, so xref must be sorted by number.
  if (!doc.xref.empty()) next = std::max(next, doc.xref.back().number + 1);
  return RevisionBuilder(doc, next);
}

// This does not move next_free_: a caller adding several new objects must count on from it.
void RevisionBuilder::set_object(std::uint32_t number, std::string body) { objects_[number] = std::move(body); }

Result<Revision> RevisionBuilder::finish() && {
  if (objects_.empty()) {
    return std::unexpected(SigningError::invalid_option("a revision must add or replace at least one object"));
  }
  const PdfDocument& doc = *doc_;
  // The file written must read again: one more section within the chain's
  // caps, and a /Size within the reader's range.
  if (doc.sections >= PdfDocument::max_sections) {
    return std::unexpected(
        SigningError::limit_exceeded("cross-reference sections in the /Prev chain", PdfDocument::max_sections));
  }
  if (objects_.size() > PdfDocument::max_xref_entries - doc.entries_read) {
    return std::unexpected(SigningError::limit_exceeded("cross-reference entries", PdfDocument::max_xref_entries));
  }
  // The map is ordered, so its last key is the highest: /Size 12 with objects 5 and 14 gives 15.
  // Widening first keeps the + 1 from wrapping.
  const std::uint64_t new_size = std::max<std::uint64_t>(doc.size, std::uint64_t{objects_.rbegin()->first} + 1);
  if (new_size > max_object_number) return std::unexpected(SigningError::out_of_range(0, "the next object number"));
  // Room for the input, the bodies and the fixed text around them, so the
  // vector is filled once.
  std::size_t room = doc.bytes.size() + 256;
  // The 64 bytes cover an object's header and endobj lines (at most 25), its 20-byte entry and a
  // share of the subsection lines.
  for (const auto& [number, body] : objects_) room += body.size() + 64;

  Revision rev;
  std::vector<std::uint8_t>& out = rev.bytes_;
  out.reserve(room);
  out.assign(doc.bytes.begin(), doc.bytes.end());
  out.push_back('\n');

  std::map<std::uint32_t, std::uint64_t> header_offsets;
  for (const auto& [number, body] : objects_) {
    // The table needs the offset of the header, patching that of the body: with object 12 at 1000,
    // "12 0 obj" and its newline put the body at 1009.
    header_offsets[number] = out.size();
    append_number(out, number);
    append(out, " 0 obj\n");
    rev.body_offsets_[number] = out.size();
    append(out, body);
    append(out, "\nendobj\n");
  }

  const std::uint64_t section = out.size();
  append(out, "xref\n");
  // Each run of consecutive numbers becomes one subsection: objects 3, 4 and 9 give "3 2" and "9
  // 1".
  for (auto run = header_offsets.begin(); run != header_offsets.end();) {
    auto end = std::next(run);
    while (end != header_offsets.end() && end->first == std::prev(end)->first + 1) ++end;
    append_number(out, run->first);
    append(out, " ");
    append_number(out, static_cast<std::uint64_t>(std::distance(run, end)));
    append(out, "\n");
    for (; run != end; ++run) {
      auto offset = revision::fixed_offset(run->second, "an object's byte offset");
      if (!offset) return std::unexpected(offset.error());
      append(out, *offset);
      // With the 10 digits this makes the 20 bytes that the format fixes for an entry.
      append(out, " 00000 n\r\n");
    }
  }

  append(out, "trailer\n<</Size ");
  append_number(out, new_size);
  for (const std::string_view key : {"Root", "Info", "ID"}) {
    if (const auto value = doc.trailer_value(key)) {
      append(out, "/");
      append(out, key);
      append(out, " ");
      append(out, doc.text(*value));
    }
  }
  append(out, "/Prev ");
  append_number(out, doc.startxref);
  append(out, ">>\nstartxref\n");
  auto section_text = revision::fixed_offset(section, "the cross-reference offset");
  if (!section_text) return std::unexpected(section_text.error());
  append(out, *section_text);
  append(out, "\n%%EOF");
  return rev;
}

}  // namespace vornask::signing
