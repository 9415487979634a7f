// Raster assets as image XObjects: JPEG passed through as DCT, the other
// formats decoded and stored as Flate RGB with a soft mask for alpha.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "image/asset.hpp"
#include "render_pdf/objects.hpp"

namespace vornask::render::pdf {

// What a JPEG's header says of its samples.
struct JpegInfo {
  std::uint32_t components = 0;
  std::uint32_t precision = 0;
  bool adobe = false;  // an APP14 "Adobe" marker: CMYK is stored inverted
};
// The frame header's facts, or nothing when no frame header is found.
std::optional<JpegInfo> scan_jpeg(std::span<const std::uint8_t> bytes);

// Writes the image as `id`, or the reason it cannot be stored.
std::expected<void, std::string> write_raster(ObjectWriter& writer, std::uint32_t id, const image::RasterAsset& asset);

}  // namespace vornask::render::pdf
