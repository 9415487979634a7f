/*
 * Reads a JPEG's size and colour kind, or all its pixels, from memory. Both entry points create
 * their own decompressor and share one header check, so pixels are allocated only after the header
 * is accepted. Unreadable input comes back as an error string, while a decompressor that cannot be
 * created throws.
 */
#include "platform/jpeg/read.hpp"

#include <turbojpeg.h>

#include <memory>
#include <stdexcept>

namespace vornask::platform::jpeg {
namespace {

struct HandleFree {
  void operator()(void* h) const { tjDestroy(h); }
};
using Handle = std::unique_ptr<void, HandleFree>;

Handle decompressor() {
  Handle h(tjInitDecompress());
  if (!h) throw std::runtime_error("TurboJPEG decompressor could not be created");
  return h;
}

// Copied into a string because the handle that holds the message is soon destroyed.
std::string error_of(const Handle& h) { return tjGetErrorStr2(h.get()); }

std::expected<Header, std::string> header_with(const Handle& h, std::span<const std::uint8_t> file) {
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(h.get(), file.data(), static_cast<unsigned long>(file.size()), &width, &height, &subsamp,
                          &colorspace) != 0) {
    return std::unexpected(error_of(h));
  }
  if (width <= 0 || height <= 0) return std::unexpected("the JPEG header gives no size");
  return Header{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                colorspace == TJCS_CMYK || colorspace == TJCS_YCCK};
}

}  // namespace

std::expected<Header, std::string> read_header(std::span<const std::uint8_t> file) {
  return header_with(decompressor(), file);
}

std::expected<std::vector<std::uint8_t>, std::string> decode(std::span<const std::uint8_t> file) {
  const Handle h = decompressor();
  const auto header = header_with(h, file);
  if (!header) return std::unexpected(header.error());
  // Widening first avoids 32-bit overflow: 40000 by 40000 pixels take 6400000000 bytes.
  std::vector<std::uint8_t> out(std::size_t{header->width} * header->height * 4);
  const int format = header->cmyk ? TJPF_CMYK : TJPF_RGBA;
  // Pitch 0 means tightly packed rows, matching the buffer size above; LIMITSCANS refuses
  // progressive files with excessively many scans.
  if (tjDecompress2(h.get(), file.data(), static_cast<unsigned long>(file.size()), out.data(),
                    static_cast<int>(header->width), 0, static_cast<int>(header->height), format,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    return std::unexpected(error_of(h));
  }
  return out;
}

}  // namespace vornask::platform::jpeg
