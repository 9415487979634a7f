#include "platform/png/write.hpp"

#include <png.h>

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

bool write_all(png_structp png, png_infop info, png_bytepp rows, std::uint32_t width, std::uint32_t height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 1);  // zlib's fastest
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> encode_rgb(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                                                 std::uint32_t height) {
  if (width == 0 || height == 0 || width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) {
    return std::unexpected("the image size is invalid");
  }
  const std::size_t stride = std::size_t{width} * 3;
  if (rgb.size() / stride != height || rgb.size() % stride != 0) {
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
  auto* base = const_cast<png_bytep>(rgb.data());
  for (std::uint32_t y = 0; y < height; ++y) rows[y] = base + y * stride;
  const bool ok = write_all(png, info, rows.data(), width, height);
  std::string message = sink.error.text;
  png_destroy_write_struct(&png, &info);
  if (!ok) return std::unexpected(std::move(message));
  return out;
}

}  // namespace vornask::platform::png
