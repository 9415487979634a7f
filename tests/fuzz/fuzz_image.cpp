// Image bytes of any kind, as preparation meets them: sniffed, then a
// raster's header read and the image decoded under a small pixel cap, or an
// SVG read under its caps. Besides not crashing, a decode that succeeds
// gives exactly the header's size in RGBA, and a drawing has a positive
// finite size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "image/decode.hpp"
#include "image/svg/svg.hpp"

namespace {

using namespace vornask::image;

void require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto kind = sniff(bytes);
  if (!kind) return 0;
  if (const auto format = raster_format(*kind)) {
    const auto header = raster_size(*format, bytes);
    const auto decoded = decode_raster(*format, bytes, 1 << 20);
    if (decoded) {
      require(header && header->width == decoded->width && header->height == decoded->height);
      require(decoded->rgba.size() == std::size_t{decoded->width} * decoded->height * 4);
    }
    return 0;
  }
  if (const auto drawing = svg::read_svg(bytes, {10'000, 32})) {
    require(drawing->asset.width > 0 && std::isfinite(drawing->asset.width));
    require(drawing->asset.height > 0 && std::isfinite(drawing->asset.height));
  }
  return 0;
}
