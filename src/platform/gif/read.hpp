// Reading the first image of a GIF file from memory through giflib's
// record-level API (never the whole animation).
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace vornask::platform::gif {

struct Header {
  std::uint32_t screen_width, screen_height;  // the logical screen
  std::uint32_t left, top, width, height;     // the first image on it
};

// The logical screen and the first image descriptor; no pixel is decoded.
std::expected<Header, std::string> read_header(std::span<const std::uint8_t> file);

// The first image drawn onto a transparent logical screen as 8-bit
// straight-alpha RGBA, rows from the top; the transparent colour index of
// its graphic control block is honoured and interlaced rows are put in place.
// The parts of the image outside the screen are cut off.
std::expected<std::vector<std::uint8_t>, std::string> decode_rgba(std::span<const std::uint8_t> file);

}  // namespace vornask::platform::gif
