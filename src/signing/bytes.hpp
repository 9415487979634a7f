// The borrowed input of the signing half and spans into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vornask::signing {

// An input file, borrowed: every reader here leaves it as it is.
using Bytes = std::span<const std::uint8_t>;

// A run of input bytes by offsets, end exclusive.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;

  std::size_t size() const { return end - start; }
  friend bool operator==(const Span&, const Span&) = default;
};

inline Bytes as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view as_text(Bytes in) { return {reinterpret_cast<const char*>(in.data()), in.size()}; }

// The bytes a span covers, for byte-for-byte comparison.
inline std::string_view text(Bytes in, Span s) { return as_text(in.subspan(s.start, s.size())); }

}  // namespace vornask::signing
