/*
 * Turns a raster asset into an image object of the PDF. A JPEG whose header shows 8-bit samples in
 * one, three or four components is stored with its bytes unchanged; anything else is decoded to
 * RGBA and split into an RGB stream and, if some pixel is not opaque, a separate grey mask. Error
 * returns come before the first write, so on failure nothing has been stored under the given id.
 */
#include "render_pdf/raster.hpp"

#include "image/decode.hpp"
#include "render_pdf/syntax.hpp"

namespace vornask::render::pdf {

std::optional<JpegInfo> scan_jpeg(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  JpegInfo info;
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // These markers stand alone without a length field, so just their two bytes are skipped.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    // The length is big-endian and counts its own two bytes: 00 11 is 17 and leaves 15 bytes in
    // `seg`. A value below 2 would make `len - 2` wrap around.
    const std::size_t len = static_cast<std::size_t>(b[i + 2]) << 8 | b[i + 3];
    if (len < 2 || i + 2 + len > b.size()) return std::nullopt;
    const std::span<const std::uint8_t> seg = b.subspan(i + 4, len - 2);
    if (marker == 0xEE && seg.size() >= 5 && seg[0] == 'A' && seg[1] == 'd' && seg[2] == 'o' && seg[3] == 'b' &&
        seg[4] == 'e') {
      info.adobe = true;
    }
    // C4, C8 and CC lie in the range but start no frame. In a frame header byte 0 is the
    // precision, bytes 1 to 4 are height and width, and byte 5 is the component count.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (seg.size() < 6) return std::nullopt;
      info.precision = seg[0];
      info.components = seg[5];
      return info;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan data before any frame header
    i += 2 + len;
  }
  return std::nullopt;
}

namespace {

void image_dict(std::string& d, std::uint32_t w, std::uint32_t h, std::string_view colour_space) {
  d.append("/Type /XObject /Subtype /Image /Width ");
  put_int(d, w);
  d.append(" /Height ");
  put_int(d, h);
  d.append(" /ColorSpace ");
  d.append(colour_space);
  d.append(" /BitsPerComponent 8 /Interpolate true");
}

}  // namespace

std::expected<void, std::string> write_raster(ObjectWriter& writer, std::uint32_t id, const image::RasterAsset& asset) {
  if (!asset.bytes) return std::unexpected("the image has no data");
  const std::span<const std::uint8_t> bytes(*asset.bytes);
  if (asset.format == image::RasterFormat::jpeg) {
    const auto info = scan_jpeg(bytes);
    if (info && info->precision == 8 && (info->components == 1 || info->components == 3 || info->components == 4)) {
      const auto size = image::raster_size(image::RasterFormat::jpeg, bytes);
      if (!size) return std::unexpected(size.error().message);
      std::string d;
      const std::string_view space =
          info->components == 1 ? "/DeviceGray" : info->components == 3 ? "/DeviceRGB" : "/DeviceCMYK";
      image_dict(d, size->width, size->height, space);
      // Each pair maps sample 0 to 1 and 255 to 0, which undoes the inverted storage.
      if (info->components == 4 && info->adobe) d.append(" /Decode [1 0 1 0 1 0 1 0]");
      d.append(" /Filter /DCTDecode");
      writer.write_raw_stream(id, d, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      return {};
    }
    // Anything a viewer's DCT filter may not take is stored decoded.
  }
  auto decoded = image::decode_raster(asset.format, bytes);
  if (!decoded) return std::unexpected(decoded.error().message);
  // Widened before multiplying, so the product is not computed in 32 bits.
  const std::size_t pixels = static_cast<std::size_t>(decoded->width) * decoded->height;
  std::string rgb(pixels * 3, '\0');
  std::string alpha(pixels, '\0');
  bool translucent = false;
  const std::uint8_t* p = decoded->rgba.data();
  for (std::size_t i = 0; i < pixels; ++i, p += 4) {
    rgb[3 * i] = static_cast<char>(p[0]);
    rgb[3 * i + 1] = static_cast<char>(p[1]);
    rgb[3 * i + 2] = static_cast<char>(p[2]);
    alpha[i] = static_cast<char>(p[3]);
    translucent = translucent || p[3] != 255;
  }
  std::string d;
  image_dict(d, decoded->width, decoded->height, "/DeviceRGB");
  // The mask's number is reserved only when it will be written, because a reserved object left
  // unwritten makes the writer's `finish` fail.
  if (translucent) {
    const std::uint32_t mask = writer.reserve();
    d.append(" /SMask ");
    put_ref(d, mask);
    std::string md;
    image_dict(md, decoded->width, decoded->height, "/DeviceGray");
    writer.write_stream(mask, md, alpha, fast_level);
  }
  writer.write_stream(id, d, rgb, fast_level);
  return {};
}

}  // namespace vornask::render::pdf
