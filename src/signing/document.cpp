/*
 * Opens a PDF from its end: parse finds the last startxref, then follows /Prev from the newest
 * cross-reference section to the oldest with a ChainReader, which gathers entries under shared
 * limits. The merged, sorted table and the newest trailer then give the size and the root, and
 * parse fails unless the root object reads as a dictionary. Later lookups run from dict_at through
 * body_start to offset_of, a binary search in that table. Generations other than zero are refused
 * both in the table's in-use entries and in object headers.
 */
#include "signing/document.hpp"

#include <algorithm>
#include <utility>
#include <string_view>

#include "signing/lexer.hpp"

namespace vornask::signing {

namespace {

// Accepts a start such as "%PDF-1.7"; the size test comes first because the indexes reach in[7].
bool has_header(Bytes in) {
  return in.size() >= 8 && lexer::at(in, 0, "%PDF-") && lexer::is_digit(in[5]) && in[6] == '.' &&
         lexer::is_digit(in[7]);
}

// The offset of the last "startxref" lying wholly in the file's tail.
Result<std::size_t> find_startxref(Bytes in) {
  constexpr std::string_view keyword = "startxref";
  const std::size_t tail = in.size() > PdfDocument::tail_length ? in.size() - PdfDocument::tail_length : 0;
  const std::string_view window = as_text(in).substr(tail);
  // The last match wins because an incremental update appends its own startxref after the older
  // ones. For a 10,000-byte file the tail starts at 7952, so a match at 2000 in the window yields
  // 7952 + 2000 + 9 = 9961, just past the keyword.
  const std::size_t found = window.rfind(keyword);
  if (found == std::string_view::npos) {
    return std::unexpected(SigningError::malformed(tail, "a startxref keyword in the file's tail"));
  }
  return tail + found + keyword.size();
}

// Carries the state shared by all sections of one chain. Sections must be read newest first, since
// merged settles duplicates by reading order.
class ChainReader {
 public:
  explicit ChainReader(Bytes in) : in_(in) {}

  // Reads the section at offset: its in-use entries go to pending, its
  // trailer is returned with the /Prev it names.
  Result<std::optional<std::uint64_t>> read_section(std::uint64_t offset, Dict& trailer) {
    if (seen_.size() == PdfDocument::max_sections) {
      return std::unexpected(
          SigningError::limit_exceeded("cross-reference sections in the /Prev chain", PdfDocument::max_sections));
    }
    // Stops a /Prev loop at the first repeated offset instead of adding the same entries again
    // until the section cap.
    if (std::ranges::find(seen_, offset) != seen_.end()) {
      return std::unexpected(SigningError::malformed(offset, "a cross-reference chain that points back at itself"));
    }
    seen_.push_back(offset);

    std::size_t p = lexer::skip_whitespace(in_, offset);
    const Span keyword = lexer::read_token(in_, p);
    // A cross-reference stream begins with an object header instead of this keyword, so any other
    // token here is reported as one.
    if (text(in_, keyword) != "xref") {
      return std::unexpected(
          SigningError::unsupported("a cross-reference stream (this release reads classic cross-reference tables)"));
    }
    p = keyword.end;
    // The token is only peeked at: p stays in front of "trailer" for expect_keyword below, and a
    // section without subsections passes.
    for (;;) {
      p = lexer::skip_whitespace(in_, p);
      if (text(in_, lexer::read_token(in_, p)) == "trailer") break;
      auto next = read_subsection(p);
      if (!next) return std::unexpected(next.error());
      p = *next;
    }
    auto after = lexer::expect_keyword(in_, p, "trailer", "the trailer keyword");
    if (!after) return std::unexpected(after.error());
    auto dict = Dict::parse(in_, *after);
    if (!dict) return std::unexpected(dict.error());
    // Checked in every trailer of the chain, so an older section can also cause the refusal.
    if (dict->has("Encrypt")) return std::unexpected(SigningError::unsupported("an encrypted document (/Encrypt)"));
    if (dict->has("XRefStm")) {
      return std::unexpected(SigningError::unsupported(
          "a hybrid-reference file (/XRefStm), whose object streams this release cannot read"));
    }
    auto prev = dict->get_uint("Prev", "the trailer's /Prev");
    if (!prev) return std::unexpected(prev.error());
    // Bounded here, as parse bounds the startxref offset, so read_section starts inside the input.
    if (*prev && **prev >= in_.size()) {
      return std::unexpected(SigningError::out_of_range(offset, "the trailer's /Prev"));
    }
    trailer = *std::move(dict);
    return *prev;
  }

  // Every in-use entry: the newest section's entry for a number, and
  // within a section its first.
  std::size_t sections() const { return seen_.size(); }
  // Free entries are included, as the budget is charged with each subsection's declared count.
  std::uint64_t entries_read() const { return PdfDocument::max_xref_entries - budget_; }

  std::vector<XrefEntry> merged() && {
    // Entries were collected newest section first, each in file order, so
    // the lowest sequence number of a number is the one that wins.
    std::ranges::sort(pending_, {}, [](const Pending& e) { return std::pair(e.number, e.sequence); });
    std::vector<XrefEntry> out;
    for (const Pending& e : pending_) {
      // If object 5 was read as sequence 3 with offset 900 and again as sequence 40 with offset
      // 100, the sort puts 3 first, so 900 is kept and 100 skipped.
      if (out.empty() || out.back().number != e.number) out.push_back({e.number, e.offset});
    }
    return out;
  }

 private:
  // One subsection: "first count" and its entries; returns the position
  // after the last entry.
  Result<std::size_t> read_subsection(std::size_t p) {
    auto first = lexer::read_uint(in_, p, "a subsection's first object number");
    if (!first) return std::unexpected(first.error());
    auto count = lexer::read_uint(in_, first->end, "a subsection's entry count");
    if (!count) return std::unexpected(count.error());
    // Comparing with what is left before subtracting keeps the unsigned budget from wrapping.
    // After 1,000,000 entries 48,576 remain, so a count of 50,000 fails before any of its entries
    // is read.
    if (count->value > budget_) {
      return std::unexpected(SigningError::limit_exceeded("cross-reference entries", PdfDocument::max_xref_entries));
    }
    budget_ -= count->value;
    p = count->end;
    for (std::uint64_t i = 0; i < count->value; ++i) {
      // Rules out wrap-around in the sum below: a first number of UINT64_MAX fails at i = 1.
      if (first->value > UINT64_MAX - i) return std::unexpected(SigningError::out_of_range(0, "an entry's object number"));
      const std::uint64_t number = first->value + i;
      auto offset = lexer::read_uint(in_, p, "an entry's byte offset");
      if (!offset) return std::unexpected(offset.error());
      auto generation = lexer::read_uint(in_, offset->end, "an entry's generation");
      if (!generation) return std::unexpected(generation.error());
      const std::size_t at = lexer::skip_whitespace(in_, generation->end);
      const Span keyword = lexer::read_token(in_, at);
      const std::string_view kind = text(in_, keyword);
      if (kind != "n" && kind != "f") return std::unexpected(SigningError::malformed(at, "an entry keyword (n or f)"));
      p = keyword.end;
      // Free entries skip the checks below; otherwise the customary entry 0 with generation 65535
      // would be refused.
      if (kind == "f") continue;
      if (generation->value != 0) {
        return std::unexpected(SigningError::unsupported("a cross-reference entry with a non-zero generation number"));
      }
      // Has to precede the narrowing to 32 bits below, which would silently drop high bits. The
      // sequence fits because the budget bounds the number of pending entries.
      if (number > max_object_number) return std::unexpected(SigningError::out_of_range(0, "an entry's object number"));
      if (offset->value >= in_.size()) return std::unexpected(SigningError::out_of_range(at, "an entry's byte offset"));
      pending_.push_back({static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(pending_.size()), offset->value});
    }
    return p;
  }

  Bytes in_;
  std::uint64_t budget_ = PdfDocument::max_xref_entries;
  std::vector<std::uint64_t> seen_;
  // An in-use entry as read, with its place in reading order.
  struct Pending {
    std::uint32_t number;
    std::uint32_t sequence;
    std::uint64_t offset;
  };
  std::vector<Pending> pending_;
};

}  // namespace

Result<PdfDocument> PdfDocument::parse(Bytes input) {
  if (!has_header(input)) return std::unexpected(SigningError::not_pdf());
  auto keyword_end = find_startxref(input);
  if (!keyword_end) return std::unexpected(keyword_end.error());
  auto start = lexer::read_uint(input, *keyword_end, "the startxref offset");
  if (!start) return std::unexpected(start.error());
  if (start->value >= input.size()) {
    return std::unexpected(SigningError::out_of_range(*keyword_end, "the startxref offset"));
  }

  PdfDocument doc;
  doc.bytes = input;
  doc.startxref = start->value;
  ChainReader chain(input);
  std::optional<std::uint64_t> next = start->value;
  bool newest = true;
  while (next) {
    Dict trailer;
    auto prev = chain.read_section(*next, trailer);
    if (!prev) return std::unexpected(prev.error());
    // Only the first trailer read is kept; older ones are still validated by read_section and then
    // dropped.
    if (newest) doc.trailer = std::move(trailer);
    newest = false;
    next = *prev;
  }
  doc.sections = chain.sections();
  doc.entries_read = chain.entries_read();
  doc.xref = std::move(chain).merged();

  auto size = doc.trailer.get_uint("Size", "the trailer's /Size");
  if (!size) return std::unexpected(size.error());
  if (!*size) return std::unexpected(SigningError::malformed(0, "a trailer /Size entry"));
  if (**size > max_object_number) return std::unexpected(SigningError::out_of_range(0, "the trailer's /Size"));
  doc.size = static_cast<std::uint32_t>(**size);
  auto root = doc.trailer.get_ref("Root", "the trailer's /Root");
  if (!root) return std::unexpected(root.error());
  if (!*root) return std::unexpected(SigningError::malformed(0, "a trailer /Root entry"));
  doc.root = **root;

  // The dictionary itself is discarded; this only proves that /Root leads to a readable one, and
  // it needs doc.xref and doc.bytes already set.
  if (auto catalog = doc.dict_at(doc.root.number); !catalog) return std::unexpected(catalog.error());
  return doc;
}

std::optional<std::uint64_t> PdfDocument::offset_of(std::uint32_t number) const {
  // Relies on xref being ascending with unique numbers, as merged leaves it.
  const auto it = std::ranges::lower_bound(xref, number, {}, &XrefEntry::number);
  if (it == xref.end() || it->number != number) return std::nullopt;
  return it->offset;
}

Result<std::size_t> PdfDocument::body_start(std::uint32_t number) const {
  const auto offset = offset_of(number);
  if (!offset) return std::unexpected(SigningError::malformed(0, "a cross-reference entry for a referenced object"));
  auto header = lexer::read_uint(bytes, *offset, "an object header's number");
  if (!header) return std::unexpected(header.error());
  // Catches a stale or shifted offset: an entry for object 12 that lands on "7 0 obj" is refused.
  if (header->value != number) {
    return std::unexpected(SigningError::malformed(*offset, "the object header the cross-reference table points at"));
  }
  auto generation = lexer::read_uint(bytes, header->end, "an object header's generation");
  if (!generation) return std::unexpected(generation.error());
  if (generation->value != 0) {
    return std::unexpected(SigningError::unsupported("an object header with a non-zero generation number"));
  }
  return lexer::expect_keyword(bytes, generation->end, "obj", "the obj keyword");
}

Result<Dict> PdfDocument::dict_at(std::uint32_t number) const {
  auto body = body_start(number);
  if (!body) return std::unexpected(body.error());
  return Dict::parse(bytes, *body);
}

}  // namespace vornask::signing
