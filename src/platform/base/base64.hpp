// Base64 in the standard alphabet with "=" padding (RFC 4648 section 4).
// Decoding is strict: the length is a multiple of four, padding stands only
// at the end, and any other character refuses the text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornask::platform::base64 {

std::string encode(std::span<const std::uint8_t> bytes);

// The decoded bytes, or nothing for a text that is not strict base64.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace vornask::platform::base64
