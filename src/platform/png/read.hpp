// Reading PNG files from memory through libpng. Samples come out as stored,
// with no gamma or colour-space conversion (as browsers and PDF viewers show
// an untagged PNG).
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace vornask::platform::png {

struct Header {
  std::uint32_t width, height;
};

// The image size from the header chunk, which a PNG file starts with;
// nothing after it is read.
std::expected<Header, std::string> read_header(std::span<const std::uint8_t> file);

// The whole image as 8-bit straight-alpha RGBA, rows from the top, of the
// header's size. Palettes, grey, 1-16 bit samples, transparency chunks and
// interlacing are converted; the file must be complete up to its end chunk.
std::expected<std::vector<std::uint8_t>, std::string> decode_rgba(std::span<const std::uint8_t> file);

}  // namespace vornask::platform::png
