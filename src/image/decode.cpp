/*
 * Identifies image files from their leading bytes and turns raster files into RGBA pixels through
 * the platform's format readers. decode_raster asks raster_size for the header's dimensions,
 * compares the work with the cap, and only then runs decode_pixels, whose output must match those
 * dimensions. CMYK JPEGs take one more step, in which their ink samples are converted to RGBA in
 * place. No state is kept between calls.
 */
#include "image/decode.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/gif/read.hpp"
#include "platform/jpeg/read.hpp"
#include "platform/png/read.hpp"
#include "platform/webp/read.hpp"

namespace vornask::image {
namespace {

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view magic, std::size_t at = 0) {
  // The length test comes first, so input shorter than the magic is no match and is not read past
  // its end.
  return bytes.size() >= at + magic.size() &&
         std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

std::string_view name_of(RasterFormat f) {
  switch (f) {
    case RasterFormat::png: return "PNG";
    case RasterFormat::jpeg: return "JPEG";
    case RasterFormat::gif: return "GIF";
    case RasterFormat::webp: return "WebP";
  }
  return "image";
}

ImageError invalid(RasterFormat f, const std::string& why) {
  return ImageError{"not a valid " + std::string(name_of(f)) + " file (" + why + ")"};
}

// Photoshop writes CMYK JPEGs with an Adobe APP14 segment and stores every
// sample inverted (255 = no ink); other writers store plain ink amounts.
bool adobe_segment(std::span<const std::uint8_t> jpeg) {
  std::size_t pos = 2;  // past SOI
  // Four bytes must remain, because the marker and its length are read before anything else is
  // known about the segment.
  while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
    const std::uint8_t marker = jpeg[pos + 1];
    if (marker == 0xDA || marker == 0xD9) break;  // scan data or end: no more header segments
    const std::size_t len = (std::size_t{jpeg[pos + 2]} << 8) | jpeg[pos + 3];
    if (len < 2) break;
    if (marker == 0xEE && starts_with(jpeg, "Adobe", pos + 4)) return true;
    // The length counts its own two bytes but not the marker's, hence the extra 2: a segment at 2
    // with length 14 is followed by one at 18. As shorter lengths than 2 have ended the loop, each
    // round advances by at least 4.
    pos += 2 + len;
  }
  return false;
}

// Multiplies two fractions of 255 and rounds to the nearest: 128 and 128 give (16384 + 127) / 255
// = 64.
std::uint8_t mul255(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

void cmyk_to_rgba(std::vector<std::uint8_t>& px, bool inverted) {
  for (std::size_t i = 0; i + 4 <= px.size(); i += 4) {
    unsigned c = px[i], m = px[i + 1], y = px[i + 2], k = px[i + 3];
    // From here on the four values count the light left, 255 meaning no ink, so a channel is its
    // colour times black. Plain ink of 51 for both cyan and black becomes 204 and 204, and red
    // comes out as 163.
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    px[i] = mul255(c, k);
    px[i + 1] = mul255(m, k);
    px[i + 2] = mul255(y, k);
    px[i + 3] = 255;
  }
}

std::expected<std::vector<std::uint8_t>, std::string> decode_pixels(RasterFormat format,
                                                                    std::span<const std::uint8_t> bytes) {
  switch (format) {
    case RasterFormat::png: return platform::png::decode_rgba(bytes);
    case RasterFormat::jpeg: {
      const auto header = platform::jpeg::read_header(bytes);
      if (!header) return std::unexpected(header.error());
      auto px = platform::jpeg::decode(bytes);
      // Without this step the four ink samples would be taken for red, green, blue and alpha. A
      // failed decode skips it and is returned as it is.
      if (px && header->cmyk) cmyk_to_rgba(*px, adobe_segment(bytes));
      return px;
    }
    case RasterFormat::gif: return platform::gif::decode_rgba(bytes);
    case RasterFormat::webp: return platform::webp::decode_rgba(bytes);
  }
  return std::unexpected("unknown format");
}

}  // namespace

std::optional<FileKind> sniff(std::span<const std::uint8_t> bytes) {
  if (starts_with(bytes, "\x89PNG\r\n\x1a\n")) return FileKind::png;
  if (starts_with(bytes, "\xFF\xD8\xFF")) return FileKind::jpeg;
  if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) return FileKind::gif;
  // RIFF is a container that other formats such as WAV use as well, so the form name at offset 8
  // must match too; the size field between them is not checked.
  if (starts_with(bytes, "RIFF") && starts_with(bytes, "WEBP", 8)) return FileKind::webp;
  std::size_t pos = starts_with(bytes, "\xEF\xBB\xBF") ? 3 : 0;
  while (pos < bytes.size() && (bytes[pos] == ' ' || bytes[pos] == '\t' || bytes[pos] == '\n' || bytes[pos] == '\r')) {
    ++pos;
  }
  // Empty or entirely blank input has moved `pos` to the end by now and is reported as no known
  // kind.
  if (pos < bytes.size() && bytes[pos] == '<') return FileKind::svg;
  return std::nullopt;
}

std::optional<RasterFormat> raster_format(FileKind kind) {
  switch (kind) {
    case FileKind::png: return RasterFormat::png;
    case FileKind::jpeg: return RasterFormat::jpeg;
    case FileKind::gif: return RasterFormat::gif;
    case FileKind::webp: return RasterFormat::webp;
    case FileKind::svg: return std::nullopt;
  }
  return std::nullopt;
}

std::expected<PixelSize, ImageError> raster_size(RasterFormat format, std::span<const std::uint8_t> bytes) {
  // Widened before multiplying, since 65536 by 65536 would wrap to 0 in 32 bits.
  const auto plain = [](std::uint32_t w, std::uint32_t h) { return PixelSize{w, h, std::uint64_t{w} * h}; };
  switch (format) {
    case RasterFormat::png:
      if (auto h = platform::png::read_header(bytes)) return plain(h->width, h->height);
      else return std::unexpected(invalid(format, h.error()));
    case RasterFormat::jpeg:
      if (auto h = platform::jpeg::read_header(bytes)) return plain(h->width, h->height);
      else return std::unexpected(invalid(format, h.error()));
    case RasterFormat::gif:
      if (auto h = platform::gif::read_header(bytes)) {
        PixelSize size = plain(h->screen_width, h->screen_height);
        // Only the work grows, not the reported size: a 10 by 10 screen with a 100 by 100 first
        // image stays 10 by 10 but counts 10000 pixels against the cap.
        size.work = std::max(size.work, std::uint64_t{h->width} * h->height);
        return size;
      } else {
        return std::unexpected(invalid(format, h.error()));
      }
    case RasterFormat::webp:
      if (auto h = platform::webp::read_header(bytes)) return plain(h->width, h->height);
      else return std::unexpected(invalid(format, h.error()));
  }
  return std::unexpected(ImageError{"unknown image format"});
}

std::expected<Decoded, ImageError> decode_raster(RasterFormat format, std::span<const std::uint8_t> bytes,
                                                 std::uint64_t max_pixels) {
  const auto size = raster_size(format, bytes);
  if (!size) return std::unexpected(size.error());
  // An image exactly at the cap passes: 8000 by 5000 is 40,000,000 and fits the default, 8001 by
  // 5000 does not.
  if (size->work > max_pixels) {
    return std::unexpected(ImageError{"the image needs " + std::to_string(size->work) + " pixels, over the " +
                                      std::to_string(max_pixels) + "-pixel cap"});
  }
  auto px = decode_pixels(format, bytes);
  if (!px) return std::unexpected(invalid(format, px.error()));
  // Keeps the rule that a Decoded holds exactly four bytes for each pixel of its stated size,
  // which code indexing rows by width depends on.
  if (px->size() != std::size_t{size->width} * size->height * 4) {
    return std::unexpected(invalid(format, "the decoded size differs from the header"));
  }
  return Decoded{std::move(*px), size->width, size->height};
}

}  // namespace vornask::image
