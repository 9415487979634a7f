#include "platform/png/write.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

// The file is laid out here rather than by libpng: libpng hands every row
// to one zlib stream, and zlib then slides its 32 KiB window (and rewrites
// its whole hash table) every 32 KiB of input, a third of the encoding time
// of a page. The rows go instead through independent raw deflate pieces
// each smaller than the window, joined into one zlib stream: a piece ends
// on a byte boundary (a sync flush) and refers to nothing before it, so
// the pieces concatenate into valid deflate data.
namespace vornask::platform::png {
namespace {

// Input bytes per piece: below the point (two windows less one longest
// match) where zlib would slide its window.
constexpr std::size_t piece_bytes = 63 * 1024;
// Bytes per IDAT chunk, as encoders commonly split the data.
constexpr std::size_t idat_bytes = 1 << 20;

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                             static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  out.insert(out.end(), b, b + 4);
}

void put_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const auto crc = crc32_z(0, out.data() + start, out.size() - start);
  put_u32(out, static_cast<std::uint32_t>(crc));
}

// One zlib stream built from independent raw deflate pieces, fed the
// filtered rows a few bytes at a time.
class Compressor {
 public:
  Compressor(int strategy, std::size_t expected) {
    if (deflateInit2(&z_, 1, Z_DEFLATED, -15, 8, strategy) != Z_OK) {
      throw std::runtime_error("zlib compressor could not be created");
    }
    staged_.resize(piece_bytes);
    packed_.resize(deflateBound(&z_, piece_bytes) + 16);
    out_.reserve(expected);
    out_.push_back(0x78);  // deflate, 32 KiB window
    out_.push_back(0x01);  // fastest level; with the first byte a multiple of 31
  }
  ~Compressor() { deflateEnd(&z_); }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  void put(const std::uint8_t* bytes, std::size_t n) {
    while (n > 0) {
      const std::size_t take = std::min(n, piece_bytes - used_);
      std::memcpy(staged_.data() + used_, bytes, take);
      used_ += take, bytes += take, n -= take;
      if (used_ == piece_bytes) flush(Z_SYNC_FLUSH);
    }
  }
  // Stages `n` bytes written in place by `fill` (n at most a piece).
  template <class Fill>
  void put_with(std::size_t n, Fill fill) {
    if (used_ + n > piece_bytes) flush(Z_SYNC_FLUSH);
    fill(staged_.data() + used_);
    used_ += n;
  }

  std::vector<std::uint8_t> finish() {
    flush(Z_FINISH);
    put_u32(out_, static_cast<std::uint32_t>(adler_));
    return std::move(out_);
  }

 private:
  void flush(int mode) {
    adler_ = adler32_z(adler_, staged_.data(), used_);
    deflateReset(&z_);
    z_.next_in = staged_.data();
    z_.avail_in = static_cast<uInt>(used_);
    int status = Z_OK;
    do {
      z_.next_out = packed_.data();
      z_.avail_out = static_cast<uInt>(packed_.size());
      status = deflate(&z_, mode);
      if (status == Z_STREAM_ERROR) throw std::runtime_error("zlib compressor failed");
      out_.insert(out_.end(), packed_.data(), packed_.data() + (packed_.size() - z_.avail_out));
    } while (z_.avail_out == 0 || (mode == Z_FINISH && status != Z_STREAM_END));
    used_ = 0;
  }

  z_stream z_{};
  std::vector<std::uint8_t> staged_;
  std::vector<std::uint8_t> packed_;  // one piece's output, before it joins the stream
  std::size_t used_ = 0;
  uLong adler_ = adler32_z(0, nullptr, 0);
  std::vector<std::uint8_t> out_;
};

std::vector<std::uint8_t> file(std::uint32_t width, std::uint32_t height, std::uint8_t colour_type,
                               std::span<const PaletteColour> palette, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  out.reserve(data.size() + data.size() / idat_bytes * 12 + palette.size() * 3 + 64);
  static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.insert(out.end(), std::begin(signature), std::end(signature));
  std::vector<std::uint8_t> header;
  put_u32(header, width);
  put_u32(header, height);
  // 8-bit samples, deflate, adaptive filtering by row, no interlace.
  header.insert(header.end(), {8, colour_type, 0, 0, 0});
  put_chunk(out, "IHDR", header);
  if (!palette.empty()) {
    std::vector<std::uint8_t> colours;
    colours.reserve(palette.size() * 3);
    for (const PaletteColour& c : palette) colours.insert(colours.end(), c.begin(), c.end());
    put_chunk(out, "PLTE", colours);
  }
  for (std::size_t at = 0; at < data.size(); at += idat_bytes) {
    put_chunk(out, "IDAT", std::span(data).subspan(at, std::min(idat_bytes, data.size() - at)));
  }
  put_chunk(out, "IEND", {});
  return out;
}

std::optional<std::string> bad_size(std::size_t bytes, std::uint32_t width, std::uint32_t height,
                                    std::size_t bytes_per_pixel) {
  if (width == 0 || height == 0 || width > 0x7FFFFFFFU || height > 0x7FFFFFFFU) return "the image size is invalid";
  const std::size_t stride = std::size_t{width} * bytes_per_pixel;
  if (bytes / stride != height || bytes % stride != 0) return "the pixel data does not match the image size";
  return std::nullopt;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> encode_rgb(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                                                 std::uint32_t height) {
  if (auto bad = bad_size(rgb.size(), width, height, 3)) return std::unexpected(std::move(*bad));
  const std::size_t stride = std::size_t{width} * 3;
  // Each row as its difference from the row above (filter "up"): flat
  // areas and vertical edges become runs of zeros.
  Compressor z(Z_DEFAULT_STRATEGY, rgb.size() / 8);
  std::vector<std::uint8_t> row(stride + 1, 2);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* cur = rgb.data() + y * stride;
    if (y == 0) {
      std::memcpy(row.data() + 1, cur, stride);
    } else {
      const std::uint8_t* above = cur - stride;
      for (std::size_t i = 0; i < stride; ++i) row[i + 1] = static_cast<std::uint8_t>(cur[i] - above[i]);
    }
    z.put(row.data(), row.size());
  }
  return file(width, height, 2, {}, z.finish());
}

std::expected<std::vector<std::uint8_t>, std::string> encode_indexed(std::span<const std::uint8_t> indices,
                                                                     std::uint32_t width, std::uint32_t height,
                                                                     std::span<const PaletteColour> palette) {
  if (palette.empty() || palette.size() > 256) return std::unexpected("the palette size is invalid");
  if (auto bad = bad_size(indices.size(), width, height, 1)) return std::unexpected(std::move(*bad));
  // Indices are not numbers: a filter's differences of them only hide the
  // runs of one colour from the compressor, so rows go unfiltered, and
  // runs are all zlib's run-length strategy looks for.
  Compressor z(Z_RLE, indices.size() / 8);
  const std::uint8_t none = 0;
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* cur = indices.data() + std::size_t{y} * width;
    if (std::size_t{width} + 1 <= piece_bytes) {
      z.put_with(std::size_t{width} + 1, [&](std::uint8_t* at) {
        at[0] = none;
        std::memcpy(at + 1, cur, width);
      });
    } else {
      z.put(&none, 1);
      z.put(cur, width);
    }
  }
  return file(width, height, 3, palette, z.finish());
}

}  // namespace vornask::platform::png
