/*
 * Collects a dictionary's entries as spans and answers lookups by linear search, parsing a value
 * only when get_uint or get_ref asks for it.
 */
#include "signing/dict.hpp"

#include "signing/scan.hpp"

namespace vornask::signing {

Result<Dict> Dict::parse(Bytes in, std::size_t offset) {
  Dict dict;
  dict.in_ = in;
  auto walked = scan::walk_dict(in, offset, 0, [&](Span key, Span value) -> Result<void> {
    // Tested before the push, so 4096 entries are accepted and the next one is an error; duplicate
    // keys count too.
    if (dict.entries_.size() == max_entries) {
      return std::unexpected(SigningError::limit_exceeded("dictionary entries", max_entries));
    }
    dict.entries_.push_back({key, value});
    return {};
  });
  if (!walked) return std::unexpected(walked.error());
  return dict;
}

std::optional<Span> Dict::get(std::string_view key) const {
  for (const Entry& e : entries_) {
    if (text(e.key) == key) return e.value;
  }
  return std::nullopt;
}

Result<std::optional<std::uint64_t>> Dict::get_uint(std::string_view key, Phrase what) const {
  const auto value = get(key);
  // An absent key is a success holding nothing, whereas a present but unreadable value is an
  // error, so callers test both layers.
  if (!value) return std::optional<std::uint64_t>{};
  auto number = object::parse_uint(in_, *value, what);
  if (!number) return std::unexpected(number.error());
  return std::optional<std::uint64_t>{*number};
}

Result<std::optional<Ref>> Dict::get_ref(std::string_view key, Phrase what) const {
  const auto value = get(key);
  if (!value) return std::optional<Ref>{};
  auto ref = object::parse_ref(in_, *value, what);
  if (!ref) return std::unexpected(ref.error());
  return std::optional<Ref>{*ref};
}

}  // namespace vornask::signing
