// Writing PNG files into memory, on zlib.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vornask::platform::png {

// An opaque 8-bit RGB image (rows from the top, 3 bytes a pixel) as a PNG
// file. The same pixels always give the same bytes: no time or text chunks.
// Pages are mostly flat colour, so one cheap filter (each row less the row
// above) and zlib's fastest level keep them small at little cost.
std::expected<std::vector<std::uint8_t>, std::string> encode_rgb(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                                                 std::uint32_t height);

using PaletteColour = std::array<std::uint8_t, 3>;

// An opaque image of at most 256 colours as an 8-bit palette PNG: one
// index byte a pixel (rows from the top), each below the palette's size,
// into `palette`, whose entries go out in the order given. A third of the RGB bytes to compress, and runs of
// one index are what zlib's run-length strategy finds fastest.
std::expected<std::vector<std::uint8_t>, std::string> encode_indexed(std::span<const std::uint8_t> indices,
                                                                     std::uint32_t width, std::uint32_t height,
                                                                     std::span<const PaletteColour> palette);

}  // namespace vornask::platform::png
