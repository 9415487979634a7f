// Byte-level checks on texts that come from the host or from disk.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vornask::capi {

// The offset of the first byte that does not start a well-formed UTF-8
// sequence, or nothing when the whole text is UTF-8.
std::optional<std::size_t> invalid_utf8_at(std::string_view bytes);

inline bool is_utf8(std::string_view bytes) { return !invalid_utf8_at(bytes).has_value(); }

}  // namespace vornask::capi
