/*
 * Reads and writes DER elements. Reader::parse_at decodes and bounds-checks one header and returns
 * views into the caller's bytes, which must outlive the elements and values taken from them; the
 * other Reader methods decide whether to move past the result. The value readers then check an
 * element's tag and content and report refused input as an Error. For output, append_header
 * produces the identifier and length for both Writer and set_of.
 */
#include "platform/crypto/der.hpp"

#include <algorithm>

namespace vornask::platform::crypto::der {

std::string_view message(Error e) {
  switch (e) {
    case Error::truncated:
      return "the DER data ends inside an element";
    case Error::bad_tag:
      return "a DER tag is not in its minimal form";
    case Error::indefinite_length:
      return "a DER element has an indefinite length";
    case Error::non_minimal_length:
      return "a DER length is not in its minimal form";
    case Error::oversized_length:
      return "a DER length is too large";
    case Error::unexpected_tag:
      return "a DER element is not of the type required here";
    case Error::trailing_data:
      return "bytes follow the last DER element of a value";
    case Error::bad_value:
      return "a DER value is not encoded in its type's form";
  }
  // Reached only by a value that is none of the enumerators; without a default case the compiler
  // can warn when a new one is not handled.
  return "a DER error";
}

// Never moves the reader. Callers advance to offset plus encoding size once they accept the
// element, so a failed or unwanted read leaves the position as it was.
std::expected<Element, Error> Reader::parse_at(std::size_t pos) const {
  const std::size_t start = pos;
  const std::size_t size = data_.size();
  if (pos >= size) return std::unexpected(Error::truncated);
  const std::uint8_t id = data_[pos++];
  Tag tag{static_cast<Class>(id >> 6), (id & 0x20) != 0, static_cast<std::uint32_t>(id & 0x1F)};
  if (tag.number == 0x1F) {
    // High tag numbers: base 128, no leading zero group, at most 28 bits,
    // and only for numbers the short form cannot hold.
    std::uint32_t number = 0;
    for (std::size_t groups = 0;; ++groups) {
      if (pos >= size) return std::unexpected(Error::truncated);
      const std::uint8_t b = data_[pos++];
      // A fifth group is refused before it is shifted in, which caps the number at four groups of
      // seven bits.
      if ((groups == 0 && b == 0x80) || groups == 4) return std::unexpected(Error::bad_tag);
      number = number << 7 | (b & 0x7F);
      if ((b & 0x80) == 0) break;
    }
    if (number < 0x1F) return std::unexpected(Error::bad_tag);
    tag.number = number;
  }
  if (pos >= size) return std::unexpected(Error::truncated);
  const std::uint8_t first = data_[pos++];
  std::size_t length = first;
  if (first == 0x80) return std::unexpected(Error::indefinite_length);
  if (first > 0x80) {
    const std::size_t n = first & 0x7F;
    if (n > sizeof(std::size_t)) return std::unexpected(Error::oversized_length);
    // Comparing against the bytes left avoids the overflow that pos + n could suffer; pos never
    // exceeds size here. The long form has n of at least 1, so after this check the first length
    // byte can be read.
    if (size - pos < n) return std::unexpected(Error::truncated);
    if (data_[pos] == 0) return std::unexpected(Error::non_minimal_length);
    length = 0;
    for (std::size_t i = 0; i < n; ++i) length = length << 8 | data_[pos++];
    // The long form is only for lengths the single byte cannot hold: 81 7F is refused, while 81 80
    // means 128.
    if (length < 0x80) return std::unexpected(Error::non_minimal_length);
  }
  if (size - pos < length) return std::unexpected(Error::truncated);
  // The encoding spans header and content. For 04 02 AA BB at offset 0 it is all four bytes and
  // the content is the last two.
  return Element{tag, data_.subspan(start, pos - start + length), data_.subspan(pos, length), start};
}

std::expected<Element, Error> Reader::next() {
  auto e = parse_at(pos_);
  if (e) pos_ = e->offset + e->encoding.size();
  return e;
}

std::expected<Element, Error> Reader::peek() const { return parse_at(pos_); }

std::expected<Element, Error> Reader::next(Tag want) {
  auto e = parse_at(pos_);
  if (!e) return e;
  // A mismatch consumes nothing, so the caller can still read the same element another way.
  if (e->tag != want) return std::unexpected(Error::unexpected_tag);
  pos_ = e->offset + e->encoding.size();
  return e;
}

std::expected<std::optional<Element>, Error> Reader::next_if(Tag want) {
  if (at_end()) return std::optional<Element>{};
  auto e = parse_at(pos_);
  // A malformed element is an error even though the element is optional; only a well-formed one
  // with another tag counts as absent.
  if (!e) return std::unexpected(e.error());
  if (e->tag != want) return std::optional<Element>{};
  pos_ = e->offset + e->encoding.size();
  return std::optional<Element>{*e};
}

std::expected<void, Error> Reader::finish() const {
  if (!at_end()) return std::unexpected(Error::trailing_data);
  return {};
}

std::expected<Element, Error> read_single(Bytes data) {
  Reader r(data);
  auto e = r.next();
  if (!e) return e;
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return e;
}

std::expected<Bytes, Error> integer(const Element& e) {
  if (e.tag != tags::integer) return std::unexpected(Error::unexpected_tag);
  const Bytes c = e.content;
  if (c.empty()) return std::unexpected(Error::bad_value);
  // Nine leading bits all equal would fit in one byte less.
  if (c.size() > 1 && ((c[0] == 0x00 && (c[1] & 0x80) == 0) || (c[0] == 0xFF && (c[1] & 0x80) != 0))) {
    return std::unexpected(Error::bad_value);
  }
  return c;
}

std::expected<std::uint64_t, Error> small_uint(const Element& e) {
  auto c = integer(e);
  if (!c) return std::unexpected(c.error());
  // integer() has refused empty content, so the first byte exists. Its top bit is the sign.
  if (((*c)[0] & 0x80) != 0) return std::unexpected(Error::bad_value);
  const Bytes m = magnitude(*c);
  // The limit applies after the sign byte is dropped, so nine content bytes starting with 00 still
  // fit, as for UINT64_MAX.
  if (m.size() > 8) return std::unexpected(Error::bad_value);
  std::uint64_t v = 0;
  for (std::uint8_t b : m) v = v << 8 | b;
  return v;
}

// Zero yields an empty view, which small_uint's loop turns back into 0. The sign is not examined,
// so callers must rule out negative content first.
Bytes magnitude(Bytes integer_content) {
  std::size_t i = 0;
  while (i < integer_content.size() && integer_content[i] == 0) ++i;
  return integer_content.subspan(i);
}

std::expected<Bytes, Error> oid(const Element& e) {
  if (e.tag != tags::oid) return std::unexpected(Error::unexpected_tag);
  const Bytes c = e.content;
  // A clear top bit marks the last byte of an arc, so a final byte with it set means the last arc
  // is cut short.
  if (c.empty() || (c.back() & 0x80) != 0) return std::unexpected(Error::bad_value);
  bool arc_start = true;
  for (std::uint8_t b : c) {
    // 0x80 at the start of an arc is a leading zero group; later in an arc it is an ordinary
    // digit.
    if (arc_start && b == 0x80) return std::unexpected(Error::bad_value);
    arc_start = (b & 0x80) == 0;
  }
  return c;
}

std::expected<void, Error> null(const Element& e) {
  if (e.tag != tags::null) return std::unexpected(Error::unexpected_tag);
  if (!e.content.empty()) return std::unexpected(Error::bad_value);
  return {};
}

std::expected<Bytes, Error> octet_string(const Element& e) {
  if (e.tag != tags::octet_string) return std::unexpected(Error::unexpected_tag);
  return e.content;
}

std::expected<bool, Error> boolean(const Element& e) {
  if (e.tag != tags::boolean) return std::unexpected(Error::unexpected_tag);
  if (e.content.size() != 1 || (e.content[0] != 0x00 && e.content[0] != 0xFF)) return std::unexpected(Error::bad_value);
  return e.content[0] == 0xFF;
}

std::expected<BitString, Error> bit_string(const Element& e) {
  if (e.tag != tags::bit_string) return std::unexpected(Error::unexpected_tag);
  const Bytes c = e.content;
  if (c.empty() || c[0] > 7 || (c.size() == 1 && c[0] != 0)) return std::unexpected(Error::bad_value);
  const std::uint8_t unused = c[0];
  // The unused bits are the lowest ones of the last byte: with 3 unused, the mask is 0x07.
  if (unused != 0 && (c.back() & ((1u << unused) - 1)) != 0) return std::unexpected(Error::bad_value);
  return BitString{unused, c.subspan(1)};
}

std::expected<AlgorithmIdentifier, Error> algorithm_identifier(const Element& e) {
  if (e.tag != tags::sequence) return std::unexpected(Error::unexpected_tag);
  Reader r(e);
  auto id = r.next(tags::oid);
  if (!id) return std::unexpected(id.error());
  auto content = oid(*id);
  if (!content) return std::unexpected(content.error());
  AlgorithmIdentifier out{*content, std::nullopt};
  // The parameters may be absent, and are kept as an unexamined element of whatever type. Anything
  // after them fails in finish().
  if (!r.at_end()) {
    auto parameters = r.next();
    if (!parameters) return std::unexpected(parameters.error());
    out.parameters = *parameters;
  }
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return out;
}

bool is_oid(const Element& e, const Oid& want) { return e.tag == tags::oid && want.matches(e.content); }

std::string oid_text(Bytes content) {
  std::string out;
  std::uint64_t arc = 0;
  bool first = true;
  for (std::uint8_t b : content) {
    // Checked before the shift, which would push high bits out of 64. An arc too large to hold
    // ends the text with "..." after the arcs already written.
    if (arc > (UINT64_MAX >> 7)) return out + "...";
    arc = arc << 7 | (b & 0x7F);
    if (b & 0x80) continue;
    if (first) {
      // The first two arcs share one number, 40 times the first plus the second. 42 splits into 1
      // and 2; from 80 on the first arc is 2, so 85 gives 2 and 5.
      const std::uint64_t top = arc < 80 ? arc / 40 : 2;
      out += std::to_string(top) + "." + std::to_string(arc - top * 40);
      first = false;
    } else {
      out += "." + std::to_string(arc);
    }
    arc = 0;
  }
  return out;
}

void append_header(ByteVec& out, Tag tag, std::size_t length) {
  const auto id = static_cast<std::uint8_t>(static_cast<std::uint8_t>(tag.cls) << 6 | (tag.constructed ? 0x20 : 0));
  if (tag.number < 0x1F) {
    out.push_back(static_cast<std::uint8_t>(id | tag.number));
  } else {
    out.push_back(static_cast<std::uint8_t>(id | 0x1F));
    // Starts at the highest group a 32-bit number can have and skips zero groups, so none is
    // written in front. Number 201 stops at shift 7 and produces 81 49 after the identifier byte.
    int shift = 28;
    while (shift > 0 && (tag.number >> shift) == 0) shift -= 7;
    for (; shift > 0; shift -= 7) out.push_back(static_cast<std::uint8_t>(0x80 | ((tag.number >> shift) & 0x7F)));
    out.push_back(static_cast<std::uint8_t>(tag.number & 0x7F));
  }
  if (length < 0x80) {
    out.push_back(static_cast<std::uint8_t>(length));
    return;
  }
  // Counts the bytes the length needs, then writes them highest first: 300 needs two and becomes
  // 82 01 2C.
  std::size_t n = 0;
  for (std::size_t l = length; l != 0; l >>= 8) ++n;
  out.push_back(static_cast<std::uint8_t>(0x80 | n));
  for (std::size_t i = n; i-- > 0;) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
}

void Writer::tlv(Tag tag, Bytes content) {
  append_header(out_, tag, content.size());
  out_.insert(out_.end(), content.begin(), content.end());
}

void Writer::integer(std::uint64_t value) {
  // Filled from the back, lowest byte first: eight bytes for the value and one for a sign byte.
  // 128 ends up as 00 80 in the last two places.
  std::uint8_t buf[9];
  std::size_t n = 0;
  do {
    buf[8 - n++] = static_cast<std::uint8_t>(value);
    value >>= 8;
  } while (value != 0);
  // A set top bit would read as negative: prefix a zero byte.
  if (buf[9 - n] & 0x80) buf[8 - n++] = 0;
  tlv(tags::integer, Bytes(buf + 9 - n, n));
}

ByteVec set_of(std::vector<ByteVec> members, Tag tag) {
  // Vectors compare byte by byte as unsigned values, which is the order DER requires. Duplicates
  // are kept, and the result does not depend on the order in which members were passed.
  std::sort(members.begin(), members.end());
  ByteVec content;
  for (const ByteVec& m : members) content.insert(content.end(), m.begin(), m.end());
  ByteVec out;
  append_header(out, tag, content.size());
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

}  // namespace vornask::platform::crypto::der
