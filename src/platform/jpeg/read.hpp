// Reading JPEG files from memory through TurboJPEG. Every warning of the
// decoder (a truncated or damaged file) is a failure: nothing partly decoded
// comes out.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace vornask::platform::jpeg {

struct Header {
  std::uint32_t width, height;
  bool cmyk;  // CMYK or YCCK samples, which TurboJPEG does not turn into RGB
};

std::expected<Header, std::string> read_header(std::span<const std::uint8_t> file);

// 4 bytes a pixel, rows from the top, of the header's size: RGBA (alpha 255)
// for grey and colour files, the C, M, Y, K samples as stored for CMYK ones.
std::expected<std::vector<std::uint8_t>, std::string> decode(std::span<const std::uint8_t> file);

}  // namespace vornask::platform::jpeg
