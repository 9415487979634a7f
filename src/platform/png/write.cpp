#include "platform/png/write.hpp"

#include <png.h>
#include <zlib.h>

#include "platform/png/errors.hpp"

#include <stdexcept>

// As in the reader, the functions under setjmp hold no object with a
// destructor; what they touch is owned by the caller.
namespace vornask::platform::png {
namespace {

struct Sink {
  std::vector<std::uint8_t>* out = nullptr;
  ErrorText error{"the PNG could not be written"};
};

void on_write(png_structp png, png_bytep data, png_size_t n) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  sink->out->insert(sink->out->end(), data, data + n);
}

void on_flush(png_structp) {}

// How one kind of image is laid out and compressed.
struct Layout {
  int colour_type;
  std::size_t bytes_per_pixel;
  int filter;
  int strategy;
  std::span<const png_color> palette;
};

bool write_all(png_structp png, png_infop info, png_bytepp rows, std::uint32_t width, std::uint32_t height,
               const Layout& layout) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, layout.colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty()) {
    png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  }
  png_set_filter(png, PNG_FILTER_TYPE_BASE, layout.filter);
  png_set_compression_level(png, 1);  // zlib's fastest
  png_set_compression_strategy(png, layout.strategy);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

std::expected<std::vector<std::uint8_t>, std::string> encode(std::span<const std::uint8_t> pixels,
                                                             std::uint32_t width, std::uint32_t height,
                                                             const Layout& layout) {
  if (width == 0 || height == 0 || width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) {
    return std::unexpected("the image size is invalid");
  }
  const std::size_t stride = std::size_t{width} * layout.bytes_per_pixel;
  if (pixels.size() / stride != height || pixels.size() % stride != 0) {
    return std::unexpected("the pixel data does not match the image size");
  }
  std::vector<std::uint8_t> out;
  Sink sink{&out};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink.error, keep_error, drop_warning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng writer could not be created");
  }
  png_set_write_fn(png, &sink, on_write, on_flush);
  std::vector<png_bytep> rows(height);
  // libpng only reads the rows it is given.
  auto* base = const_cast<png_bytep>(pixels.data());
  for (std::uint32_t y = 0; y < height; ++y) rows[y] = base + y * stride;
  const bool ok = write_all(png, info, rows.data(), width, height, layout);
  std::string message = sink.error.text;
  png_destroy_write_struct(&png, &info);
  if (!ok) return std::unexpected(std::move(message));
  return out;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> encode_rgb(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                                                 std::uint32_t height) {
  return encode(rgb, width, height, {PNG_COLOR_TYPE_RGB, 3, PNG_FILTER_UP, Z_DEFAULT_STRATEGY, {}});
}

std::expected<std::vector<std::uint8_t>, std::string> encode_indexed(std::span<const std::uint8_t> indices,
                                                                     std::uint32_t width, std::uint32_t height,
                                                                     std::span<const PaletteColour> palette) {
  if (palette.empty() || palette.size() > 256) return std::unexpected("the palette size is invalid");
  std::vector<png_color> colours(palette.size());
  for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
  // Indices are not numbers: a filter's differences of them only hide the
  // runs of one colour from the compressor.
  return encode(indices, width, height, {PNG_COLOR_TYPE_PALETTE, 1, PNG_FILTER_NONE, Z_RLE, colours});
}

}  // namespace vornask::platform::png
