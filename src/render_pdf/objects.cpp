/*
 * Builds a PDF file in one string and keeps the byte offset of each object for the cross-reference
 * table. Numbers are reserved first, so objects can refer to each other in any order, and finish
 * appends the table and trailer once the bodies are written. Bodies go straight into the shared
 * buffer, so one object is completed before the next begins.
 */
#include "render_pdf/objects.hpp"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "render_pdf/syntax.hpp"

namespace vornask::render::pdf {

void put_ref(std::string& out, std::uint32_t id) {
  put_int(out, id);
  out.append(" 0 R");
}

ObjectWriter::ObjectWriter() {
  out_.reserve(1 << 16);
  // A comment of high bytes marks the file as binary.
  out_.append("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

std::uint32_t ObjectWriter::reserve() {
  // 0 marks a number not written yet; the file header comes first, so no object can really start
  // at 0.
  offsets_.push_back(0);
  return static_cast<std::uint32_t>(offsets_.size() - 1);
}

void ObjectWriter::begin(std::uint32_t id) {
  // Taken before the object header is appended, as the table must point at the object number. An
  // unknown id throws.
  offsets_.at(id) = out_.size();
  put_int(out_, id);
  out_.append(" 0 obj\n");
}

void ObjectWriter::write(std::uint32_t id, std::string_view body) {
  begin(id);
  out_.append(body);
  out_.append("\nendobj\n");
}

void ObjectWriter::write_stream(std::uint32_t id, std::string_view dict, std::string_view data, int level) {
  if (level == 0) {
    write_raw_stream(id, dict, data);
    return;
  }
  begin(id);
  out_.append("<< ");
  out_.append(dict);
  if (!dict.empty()) out_.push_back(' ');
  out_.append("/Filter /FlateDecode /Length ");
  // The data is compressed in place after room for the widest length, then
  // moved up against the length once it is known.
  constexpr std::string_view after_length = " >>\nstream\n";
  // The largest 64-bit length has 20 digits, so to_chars has room for any size.
  constexpr std::size_t widest = 20;
  // Positions are kept as offsets, not pointers, because the string grows while compressing and
  // may move.
  const std::size_t length_at = out_.size();
  out_.append(widest + after_length.size(), ' ');
  const std::size_t data_at = out_.size();
  deflater_.compress(data, level, out_);
  const std::size_t packed = out_.size() - data_at;
  char digits[widest];
  const std::size_t n = static_cast<std::size_t>(std::to_chars(digits, digits + widest, packed).ptr - digits);
  std::memcpy(out_.data() + length_at, digits, n);
  std::memcpy(out_.data() + length_at + n, after_length.data(), after_length.size());
  // A packed size of 1234 takes 4 digits, so the data moves 16 bytes towards the front; the ranges
  // can overlap, hence memmove.
  const std::size_t gap = widest - n;
  std::memmove(out_.data() + data_at - gap, out_.data() + data_at, packed);
  out_.resize(out_.size() - gap);
  out_.append("\nendstream\nendobj\n");
}

void ObjectWriter::write_raw_stream(std::uint32_t id, std::string_view dict, std::string_view encoded) {
  begin(id);
  out_.append("<< ");
  out_.append(dict);
  out_.append(" /Length ");
  put_int(out_, static_cast<std::int64_t>(encoded.size()));
  out_.append(" >>\nstream\n");
  out_.append(encoded);
  out_.append("\nendstream\nendobj\n");
}

std::expected<std::string, std::string> ObjectWriter::finish(std::uint32_t root, std::uint32_t info) && {
  for (std::size_t id = 1; id < offsets_.size(); ++id) {
    if (offsets_[id] == 0) return std::unexpected("object " + std::to_string(id) + " was reserved but not written");
  }
  const std::size_t xref = out_.size();
  out_.append("xref\n0 ");
  put_int(out_, static_cast<std::int64_t>(offsets_.size()));
  out_.append("\n0000000000 65535 f \n");
  // A table entry is exactly 20 bytes, newline included, and the 21st holds the terminator
  // snprintf adds. Offset 1234 is written as 0000001234.
  char entry[21];
  for (std::size_t id = 1; id < offsets_.size(); ++id) {
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offsets_[id]));
    out_.append(entry, 20);
  }
  out_.append("trailer\n<< /Size ");
  put_int(out_, static_cast<std::int64_t>(offsets_.size()));
  out_.append(" /Root ");
  put_ref(out_, root);
  out_.append(" /Info ");
  put_ref(out_, info);
  out_.append(" >>\nstartxref\n");
  put_int(out_, static_cast<std::int64_t>(xref));
  out_.append("\n%%EOF\n");
  return std::move(out_);
}

}  // namespace vornask::render::pdf
