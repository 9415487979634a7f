/*
 * Feeds PNG bytes from a caller's span to libpng through a read callback and turns them into RGBA
 * pixels. decode_rgba builds a Reader, lets read_info fix the output format, sizes its buffers
 * from the result, then has read_rows fill them. A false return from either step means the reason
 * is in the Reader's error buffer. read_header works alone on the first 24 bytes, without libpng.
 */
#include "platform/png/read.hpp"

#include <png.h>

#include "platform/png/errors.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// libpng reports errors by longjmp. The functions that call it under setjmp
// hold no object with a destructor; everything they touch is owned outside.
namespace vornask::platform::png {
namespace {

struct Source {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  ErrorText error{"the PNG data is invalid"};
};

void on_read(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  // Comparing with the bytes left cannot wrap, as pos + n could, because pos never passes the
  // size. png_error does not return, so the copy runs only when n bytes remain.
  if (n > src->bytes.size() - src->pos) png_error(png, "read beyond end of data");
  std::memcpy(out, src->bytes.data() + src->pos, n);
  src->pos += n;
}

// libpng holds pointers to source_ and its error buffer, so the object must stay at one address.
// Deleting the copies also rules out moves and a second destroy of the same structs.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> file) {
    source_.bytes = file;
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source_.error, keep_error, drop_warning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (png_ == nullptr || info_ == nullptr) {
      png_destroy_read_struct(&png_, &info_, nullptr);
      throw std::runtime_error("libpng reader could not be created");
    }
    png_set_read_fn(png_, &source_, on_read);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader() { png_destroy_read_struct(&png_, &info_, nullptr); }

  png_structp png() { return png_; }
  png_infop info() { return info_; }
  std::string error() const { return source_.error.text; }

 private:
  Source source_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

bool read_info(Reader& r) {
  png_structp png = r.png();
  png_infop info = r.info();
  // An error in the calls below comes back here with a nonzero value. The target is valid only
  // while this function runs, so read_rows sets its own.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Brings info up to date with the transforms requested above; without it the row size checked in
  // decode_rgba would describe the stored format.
  png_read_update_info(png, info);
  return true;
}

bool read_rows(Reader& r, png_bytepp rows) {
  png_structp png = r.png();
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::expected<Header, std::string> read_header(std::span<const std::uint8_t> file) {
  // Signature, then the IHDR chunk: length 13, type, width, height (big-endian).
  static constexpr std::uint8_t start[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (file.size() < 24 || !std::equal(std::begin(start), std::end(start), file.begin())) {
    return std::unexpected("the PNG header is missing");
  }
  const auto be32 = [&](std::size_t at) {
    return std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 | std::uint32_t{file[at + 2]} << 8 |
           std::uint32_t{file[at + 3]};
  };
  const std::uint32_t width = be32(16), height = be32(20);
  if (width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) return std::unexpected("the PNG header is invalid");
  return Header{width, height};
}

std::expected<std::vector<std::uint8_t>, std::string> decode_rgba(std::span<const std::uint8_t> file) {
  Reader r(file);
  if (!read_info(r)) return std::unexpected(r.error());
  const std::uint32_t width = png_get_image_width(r.png(), r.info());
  const std::uint32_t height = png_get_image_height(r.png(), r.info());
  const std::size_t stride = std::size_t{width} * 4;
  // Four bytes a pixel must hold before the row pointers are laid out: a width of 10 needs 40-byte
  // rows, and longer ones would overrun the buffer.
  if (png_get_rowbytes(r.png(), r.info()) != stride) return std::unexpected("the PNG layout is not supported");
  std::vector<std::uint8_t> pixels(stride * height);
  std::vector<png_bytep> rows(height);
  for (std::uint32_t y = 0; y < height; ++y) rows[y] = pixels.data() + y * stride;
  if (!read_rows(r, rows.data())) return std::unexpected(r.error());
  return pixels;
}

}  // namespace vornask::platform::png
