// Writing PNG files into memory through libpng.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace vornask::platform::png {

// An opaque 8-bit RGB image (rows from the top, 3 bytes a pixel) as a PNG
// file. The same pixels always give the same bytes: no time or text chunks.
// Pages are mostly flat colour, so one cheap filter and a fast zlib level
// keep them small at little cost.
std::expected<std::vector<std::uint8_t>, std::string> encode_rgb(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                                                 std::uint32_t height);

}  // namespace vornask::platform::png
