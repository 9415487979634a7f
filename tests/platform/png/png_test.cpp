/*
 * Checks the PNG writer by reading its files back two ways. noise makes repeatable pixels,
 * encode_indexed or encode_rgb turns them into a file, decode_rgba must return the same pixels
 * with full alpha, and inflated unpacks the raw image data so its length can be compared with the
 * scanline size. Refusals are checked by their exact messages.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/png/read.hpp"
#include "platform/png/write.hpp"

namespace vornask::platform::png {
namespace {

// The same n, seed and levels give the same bytes. About one byte in seven draws a new value, so
// runs average roughly seven bytes or more. levels must be above zero, since it is a divisor, and
// at most 256 to fit a byte.
std::vector<std::uint8_t> noise(std::size_t n, std::uint32_t seed, int levels) {
  std::mt19937 gen(seed);
  std::vector<std::uint8_t> v(n);
  // Runs of one value between changes, as on a page, with noise between.
  std::uint8_t value = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (gen() % 7 == 0) value = static_cast<std::uint8_t>(gen() % levels);
    v[i] = value;
  }
  return v;
}

// Reads a big-endian length: bytes 0, 0, 1, 2 give 258. The caller must ensure that four bytes
// exist at the offset.
std::uint32_t u32(const std::vector<std::uint8_t>& f, std::size_t at) {
  return std::uint32_t{f[at]} << 24 | std::uint32_t{f[at + 1]} << 16 | std::uint32_t{f[at + 2]} << 8 | f[at + 3];
}

// The image data joined from every IDAT chunk, inflated by zlib itself,
// which checks the stream's own checksum.
std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& file, std::size_t expected) {
  std::vector<std::uint8_t> z;
  // Skips the 8-byte signature. Twelve bytes is the smallest chunk (length, type, checksum), so
  // the condition keeps the length and type reads in range.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t n = u32(file, at);
    if (std::equal(file.begin() + at + 4, file.begin() + at + 8, "IDAT")) {
      z.insert(z.end(), file.begin() + at + 8, file.begin() + at + 8 + n);
    }
    at += 12 + n;
  }
  // The spare byte lets a stream that is one byte too long show up as a wrong size.
  std::vector<std::uint8_t> out(expected + 1);
  uLongf size = out.size();
  EXPECT_EQ(uncompress(out.data(), &size, z.data(), z.size()), Z_OK);
  out.resize(size);
  return out;
}

// Rows longer than one compression piece, images of many pieces and of
// one: libpng reads back exactly the pixels given, zlib accepts the stream
// and its checksum, and the same pixels give the same bytes.
TEST(PngWrite, FilesReadBackExactlyWhateverTheirSize) {
  struct Case {
    std::uint32_t width, height;
  };
  for (const Case c : {Case{1, 1}, Case{70'000, 3}, Case{1191, 1684}, Case{30, 5000}}) {
    const std::size_t pixels = std::size_t{c.width} * c.height;
    const std::vector<std::uint8_t> indices = noise(pixels, c.width, 200);
    // Red equals the index, so no two entries match and a wrong index shows. Blue wraps: entry 40
    // is 40, 215, 24.
    std::vector<PaletteColour> palette(200);
    for (std::size_t i = 0; i < palette.size(); ++i) {
      palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7)};
    }
    const auto file = encode_indexed(indices, c.width, c.height, palette);
    ASSERT_TRUE(file.has_value()) << file.error();
    const auto rgba = decode_rgba(*file);
    ASSERT_TRUE(rgba.has_value()) << rgba.error();
    ASSERT_EQ(rgba->size(), pixels * 4);
    bool same = true;
    for (std::size_t i = 0; i < pixels && same; ++i) {
      const PaletteColour& p = palette[indices[i]];
      same = (*rgba)[4 * i] == p[0] && (*rgba)[4 * i + 1] == p[1] && (*rgba)[4 * i + 2] == p[2] &&
             (*rgba)[4 * i + 3] == 255;
    }
    EXPECT_TRUE(same) << c.width << "x" << c.height << " palette";
    // Each row adds one filter byte: 30x5000 gives 155,000.
    EXPECT_EQ(inflated(*file, pixels + c.height).size(), pixels + c.height);
    EXPECT_EQ(encode_indexed(indices, c.width, c.height, palette), file);

    const std::vector<std::uint8_t> rgb = noise(pixels * 3, c.height, 256);
    const auto rgb_file = encode_rgb(rgb, c.width, c.height);
    ASSERT_TRUE(rgb_file.has_value()) << rgb_file.error();
    const auto back = decode_rgba(*rgb_file);
    ASSERT_TRUE(back.has_value()) << back.error();
    ASSERT_EQ(back->size(), pixels * 4);
    for (std::size_t i = 0; i < pixels && same; ++i) {
      same = (*back)[4 * i] == rgb[3 * i] && (*back)[4 * i + 1] == rgb[3 * i + 1] &&
             (*back)[4 * i + 2] == rgb[3 * i + 2] && (*back)[4 * i + 3] == 255;
    }
    EXPECT_TRUE(same) << c.width << "x" << c.height << " RGB";
    EXPECT_EQ(inflated(*rgb_file, pixels * 3 + c.height).size(), pixels * 3 + c.height);
  }
}

TEST(PngWrite, RefusesPixelsThatDoNotFitTheSize) {
  const std::vector<std::uint8_t> bytes(10);
  const std::vector<PaletteColour> palette(2);
  // A 2x2 RGB image needs 12 bytes, not 10.
  EXPECT_EQ(encode_rgb(bytes, 2, 2).error(), "the pixel data does not match the image size");
  EXPECT_EQ(encode_indexed(bytes, 0, 10, palette).error(), "the image size is invalid");
  EXPECT_EQ(encode_indexed(bytes, 10, 1, {}).error(), "the palette size is invalid");
}

}  // namespace
}  // namespace vornask::platform::png
