// Raster image bytes as preparation meets them: sniffed, the size read from
// the header, then the image decoded under a small pixel cap. Besides not
// crashing: a refusal is one UTF-8 line; a decode that succeeds gives
// exactly the header's size in RGBA; the same bytes decode the same twice.
#include <cstddef>
#include <cstdint>
#include <span>

#include "check.hpp"
#include "image/decode.hpp"

namespace {

using namespace vornask::image;
using vornask::fuzz::require;

// Large enough for every seed, small enough to keep the runs fast; the
// pixel cap itself is checked before any decoding.
constexpr std::uint64_t max_pixels = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto kind = sniff(bytes);
  if (!kind) return 0;
  const auto format = raster_format(*kind);
  if (!format) return 0;
  const auto header = raster_size(*format, bytes);
  if (!header) vornask::fuzz::require_line(header.error().message, "a header refusal on one UTF-8 line");
  const auto decoded = decode_raster(*format, bytes, max_pixels);
  if (!decoded) {
    vornask::fuzz::require_line(decoded.error().message, "a decode refusal on one UTF-8 line");
    const auto again = decode_raster(*format, bytes, max_pixels);
    require(!again && again.error().message == decoded.error().message, "the same refusal twice");
    return 0;
  }
  require(header && header->width == decoded->width && header->height == decoded->height,
          "the decoded size is the header's");
  require(decoded->rgba.size() == std::size_t{decoded->width} * decoded->height * 4, "four bytes a pixel");
  const auto again = decode_raster(*format, bytes, max_pixels);
  require(again && again->rgba == decoded->rgba, "the same pixels twice");
  return 0;
}
