// Reading the three kinds of value the signing half needs from a value span:
// an unsigned integer, an indirect reference and the elements of an array.
// Offsets in their errors count from the first byte of the span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "signing/bytes.hpp"
#include "signing/error.hpp"

namespace vornask::signing {

// The highest object number the reader and the writer accept.
inline constexpr std::uint32_t max_object_number = 8'388'607;

// An indirect reference: object number and generation.
struct Ref {
  std::uint32_t number = 0;
  std::uint16_t generation = 0;
  friend bool operator==(const Ref&, const Ref&) = default;
};

}  // namespace vornask::signing

namespace vornask::signing::object {

// Optional whitespace, one unsigned integer, optional whitespace, then the
// end of the span.
Result<std::uint64_t> parse_uint(Bytes in, Span value, Phrase what);

// "num gen R": the number below 8,388,608, the generation at most 65,535.
// What follows the "R" is not examined.
Result<Ref> parse_ref(Bytes in, Span value, Phrase what);

// The spans (into `in`) of the elements of an array value.
Result<std::vector<Span>> array_elements(Bytes in, Span value, Phrase what);

// The value span of the first entry with `key` in the dictionary at
// offset, after checking the whole dictionary's syntax.
Result<std::optional<Span>> dict_value_span(Bytes in, std::size_t offset, std::string_view key);

}  // namespace vornask::signing::object
