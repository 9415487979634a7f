#pragma once
// Recognising image files by their bytes, reading their size from the header
// alone, and decoding raster images to RGBA.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "image/asset.hpp"

namespace vornask::image {

enum class FileKind : std::uint8_t { png, jpeg, gif, webp, svg };

// The kind of file by its magic bytes (an SVG by its leading "<", after an
// optional byte order mark and blanks); nothing for anything else.
std::optional<FileKind> sniff(std::span<const std::uint8_t> bytes);

std::optional<RasterFormat> raster_format(FileKind kind);

struct PixelSize {
  std::uint32_t width, height;
  // The pixels a decode has to produce or walk through; for a GIF whose
  // first image is larger than its screen, that image's area.
  std::uint64_t work;
};

// The size from the file header; no pixel is decoded.
std::expected<PixelSize, ImageError> raster_size(RasterFormat format, std::span<const std::uint8_t> bytes);

// Straight-alpha RGBA, 4 bytes a pixel, rows from the top.
struct Decoded {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0, height = 0;
};

// The whole image decoded. Truncated or corrupt data is an error, never a
// partly decoded image; so is a header over `max_pixels`, refused before
// decoding.
std::expected<Decoded, ImageError> decode_raster(RasterFormat format, std::span<const std::uint8_t> bytes,
                                                 std::uint64_t max_pixels = AssetPolicy{}.max_pixels);

}  // namespace vornask::image
