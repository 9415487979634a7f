/*
 * Matches a mapping entry's key to its field's position and words the descriptions used in
 * failures, shared by every record type because none of it depends on the template arguments.
 */
#include "platform/yaml/record.hpp"

#include <cstring>

namespace vornask::platform::yaml::detail {

std::string struct_description(std::string_view name) { return "struct " + std::string(name); }

std::string sequence_description(std::string_view name, std::size_t keys) {
  return struct_description(name) + " with " + std::to_string(keys) + (keys == 1 ? " element" : " elements");
}

std::size_t find_key(std::span<const std::string_view> keys, std::string_view key) {
  // Length and first byte first: most keys of a record differ in one of them.
  const std::size_t n = key.size();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string_view k = keys[i];
    // The n == 0 test must precede k[0] and key[0], since an empty key has no first byte to read.
    if (k.size() == n && (n == 0 || (k[0] == key[0] && std::memcmp(k.data(), key.data(), n) == 0))) return i;
  }
  return keys.size();
}

Result<std::size_t> record_key(const RecordShape& shape, const Entry& entry) {
  auto key = entry.key_text("field identifier");
  if (!key) return fail(std::move(key.error()));
  const std::size_t i = find_key(shape.keys, *key);
  // With unknown keys ignored, i stays keys.size(), which read_mapping takes as a skip, leaving
  // the value unread.
  if (i == shape.keys.size() && !shape.ignore_unknown) return fail(entry.key_error(unknown_field(*key, shape.keys)));
  return i;
}

}  // namespace vornask::platform::yaml::detail
