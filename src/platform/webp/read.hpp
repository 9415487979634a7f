// Reading WebP files (lossy, lossless, with alpha, or the first frame of an
// animation) from memory through libwebp and its demuxer.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace vornask::platform::webp {

struct Header {
  std::uint32_t width, height;  // the canvas
};

std::expected<Header, std::string> read_header(std::span<const std::uint8_t> file);

// The first frame on a transparent canvas as 8-bit straight-alpha RGBA, rows
// from the top, of the header's size.
std::expected<std::vector<std::uint8_t>, std::string> decode_rgba(std::span<const std::uint8_t> file);

}  // namespace vornask::platform::webp
