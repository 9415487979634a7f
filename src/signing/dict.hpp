// One dictionary as a list of (key, value) spans in file order. Keys leave
// out their "/" and are compared as raw bytes (no #xx decoding); duplicate
// keys are kept and every lookup takes the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "signing/bytes.hpp"
#include "signing/error.hpp"
#include "signing/object.hpp"

namespace vornask::signing {

class Dict {
 public:
  static constexpr std::size_t max_entries = 4096;

  struct Entry {
    Span key;
    Span value;
  };

  Dict() = default;

  // The dictionary that begins at offset (after optional whitespace).
  static Result<Dict> parse(Bytes in, std::size_t offset);

  std::optional<Span> get(std::string_view key) const;
  bool has(std::string_view key) const { return get(key).has_value(); }
  // Nothing when the key is absent; else the value read as an unsigned
  // integer or a reference, with `what` in the errors.
  Result<std::optional<std::uint64_t>> get_uint(std::string_view key, Phrase what) const;
  Result<std::optional<Ref>> get_ref(std::string_view key, Phrase what) const;

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  // The raw bytes of a span of this dictionary's input.
  std::string_view text(Span s) const { return signing::text(in_, s); }
  // The input its spans point into.
  Bytes input() const { return in_; }

 private:
  Bytes in_;
  std::vector<Entry> entries_;
};

}  // namespace vornask::signing
