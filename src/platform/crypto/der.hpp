// ASN.1 DER: a reader that walks one level at a time (callers open nested
// values with a reader of their own, so no input can drive recursion) and a
// writer that always produces minimal definite lengths.
//
// The reader refuses indefinite lengths, lengths in a longer form than they
// need, tags in a longer form than they need and any length that runs past
// its enclosing value.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/bytes.hpp"

namespace vornask::platform::crypto::der {

enum class Class : std::uint8_t { universal = 0, application = 1, context = 2, private_ = 3 };

struct Tag {
  Class cls = Class::universal;
  bool constructed = false;
  std::uint32_t number = 0;
  friend constexpr bool operator==(Tag, Tag) = default;
};

namespace tags {
inline constexpr Tag boolean{Class::universal, false, 1};
inline constexpr Tag integer{Class::universal, false, 2};
inline constexpr Tag bit_string{Class::universal, false, 3};
inline constexpr Tag octet_string{Class::universal, false, 4};
inline constexpr Tag null{Class::universal, false, 5};
inline constexpr Tag oid{Class::universal, false, 6};
inline constexpr Tag utf8_string{Class::universal, false, 12};
inline constexpr Tag sequence{Class::universal, true, 16};
inline constexpr Tag set{Class::universal, true, 17};
inline constexpr Tag printable_string{Class::universal, false, 19};
inline constexpr Tag ia5_string{Class::universal, false, 22};
inline constexpr Tag utc_time{Class::universal, false, 23};
inline constexpr Tag generalized_time{Class::universal, false, 24};
// [n] of the context class; explicit tags and implicit SET/SEQUENCE are constructed.
constexpr Tag context(std::uint32_t number, bool constructed) { return Tag{Class::context, constructed, number}; }
}  // namespace tags

enum class Error : std::uint8_t {
  truncated,           // the data ends inside an element
  bad_tag,             // a tag number in a non-minimal or oversized form
  indefinite_length,   // BER's indefinite length
  non_minimal_length,  // a length in a longer form than it needs
  oversized_length,    // a length that does not fit in 64 bits
  unexpected_tag,      // an element other than the one required here
  trailing_data,       // bytes after the last element of a value
  bad_value,           // content that does not encode a value of its type
};

// A short English sentence for the error.
std::string_view message(Error e);

// One element: its tag, its whole encoding and its content.
struct Element {
  Tag tag;
  Bytes encoding;
  Bytes content;
  std::size_t offset = 0;  // of the identifier within the reader's data
};

class Reader {
 public:
  explicit Reader(Bytes data) : data_(data) {}
  // A reader over the content of a constructed element.
  explicit Reader(const Element& e) : data_(e.content) {}

  bool at_end() const { return pos_ == data_.size(); }
  std::size_t offset() const { return pos_; }

  std::expected<Element, Error> next();
  // The next element, which must carry this tag.
  std::expected<Element, Error> next(Tag want);
  // The next element if it carries this tag; nothing, and nothing consumed,
  // at the end or before an element with another tag.
  std::expected<std::optional<Element>, Error> next_if(Tag want);
  // The next element without consuming it.
  std::expected<Element, Error> peek() const;
  // Succeeds only when every byte was read.
  std::expected<void, Error> finish() const;

 private:
  std::expected<Element, Error> parse_at(std::size_t pos) const;

  Bytes data_;
  std::size_t pos_ = 0;
};

// The one element that makes up all of `data`.
std::expected<Element, Error> read_single(Bytes data);
// Whether `data` is exactly one well-formed element (its insides unchecked).
inline bool is_single(Bytes data) { return read_single(data).has_value(); }

// An object identifier as its encoded content, built at compile time from
// the dotted form: `constexpr Oid sha256{"2.16.840.1.101.3.4.2.1"}`.
class Oid {
 public:
  consteval Oid(std::string_view dotted) {
    std::uint64_t arcs[32]{};
    std::size_t n = 0;
    std::uint64_t cur = 0;
    bool digit = false;
    for (char c : dotted) {
      if (c == '.') {
        if (!digit || n == 31) throw "bad object identifier";
        arcs[n++] = cur;
        cur = 0;
        digit = false;
      } else if (c >= '0' && c <= '9') {
        cur = cur * 10 + static_cast<std::uint64_t>(c - '0');
        digit = true;
      } else {
        throw "bad object identifier";
      }
    }
    if (!digit) throw "bad object identifier";
    arcs[n++] = cur;
    if (n < 2 || arcs[0] > 2 || (arcs[0] < 2 && arcs[1] >= 40)) throw "bad object identifier";
    put(arcs[0] * 40 + arcs[1]);
    for (std::size_t i = 2; i < n; ++i) put(arcs[i]);
  }
  Bytes bytes() const { return Bytes(data_.data(), size_); }
  bool matches(Bytes content) const {
    return content.size() == size_ && std::equal(content.begin(), content.end(), data_.begin());
  }

 private:
  consteval void put(std::uint64_t v) {
    std::uint8_t tmp[10]{};
    std::size_t k = 0;
    do {
      tmp[k++] = static_cast<std::uint8_t>(v & 0x7F);
      v >>= 7;
    } while (v != 0);
    while (k > 0) {
      if (size_ == data_.size()) throw "object identifier too long";
      --k;
      data_[size_++] = static_cast<std::uint8_t>(tmp[k] | (k > 0 ? 0x80 : 0));
    }
  }
  std::array<std::uint8_t, 32> data_{};
  std::size_t size_ = 0;
};

// Value readers; each checks the element's tag and the DER form of its content.
// INTEGER: the content (two's complement, minimal).
std::expected<Bytes, Error> integer(const Element& e);
// A non-negative INTEGER that fits in 64 bits.
std::expected<std::uint64_t, Error> small_uint(const Element& e);
// The magnitude of a non-negative INTEGER's content: leading zero bytes dropped.
Bytes magnitude(Bytes integer_content);
// OBJECT IDENTIFIER: the content, every arc minimal.
std::expected<Bytes, Error> oid(const Element& e);
std::expected<void, Error> null(const Element& e);
std::expected<Bytes, Error> octet_string(const Element& e);
// BOOLEAN: 0x00 or 0xFF, nothing else.
std::expected<bool, Error> boolean(const Element& e);
// BIT STRING: how many bits of its last byte are unused, and its bytes. DER
// keeps the unused bits zero and uses none in an empty string.
struct BitString {
  std::uint8_t unused_bits = 0;
  Bytes bytes;
};
std::expected<BitString, Error> bit_string(const Element& e);
// AlgorithmIdentifier ::= SEQUENCE { algorithm OBJECT IDENTIFIER, parameters ANY OPTIONAL }
struct AlgorithmIdentifier {
  Bytes oid;  // the identifier's content
  std::optional<Element> parameters;
};
std::expected<AlgorithmIdentifier, Error> algorithm_identifier(const Element& e);
// Whether the element is an OBJECT IDENTIFIER equal to `want`.
bool is_oid(const Element& e, const Oid& want);
// The dotted text of an identifier's content ("1.2.840.113549").
std::string oid_text(Bytes content);

// Builds DER bytes front to back.
class Writer {
 public:
  void raw(Bytes encoded) { out_.insert(out_.end(), encoded.begin(), encoded.end()); }
  void tlv(Tag tag, Bytes content);
  // A constructed element whose content `body(Writer&)` writes.
  template <class F>
  void nested(Tag tag, F&& body) {
    Writer inner;
    body(inner);
    tlv(tag, inner.bytes());
  }
  void integer(std::uint64_t value);
  void oid(const Oid& oid) { tlv(tags::oid, oid.bytes()); }
  void null() { tlv(tags::null, {}); }
  void octet_string(Bytes content) { tlv(tags::octet_string, content); }

  Bytes bytes() const { return out_; }
  ByteVec take() && { return std::move(out_); }

 private:
  ByteVec out_;
};

// The identifier and length octets of an element.
void append_header(ByteVec& out, Tag tag, std::size_t length);

// A DER SET OF: the member encodings in ascending byte order.
ByteVec set_of(std::vector<ByteVec> members, Tag tag = tags::set);

}  // namespace vornask::platform::crypto::der
