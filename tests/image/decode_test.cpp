/*
 * Decodes image fixtures to RGBA and compares them with pixels known in advance, then checks how a
 * file's kind is told from its first bytes. Fixtures are read, sniffed and decoded in one helper,
 * and the tests pick single pixels out of the result. Lossless files must match exactly, lossy
 * ones within a tolerance, and cut or oversized files must give an error with a message.
 */
#include "image/decode.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "image/fixtures.hpp"
#include "image/pattern.hpp"

namespace vornask::image {
namespace {

using namespace fixture;

// Pixels lie row by row, four bytes each, with no padding between rows: in a 4-pixel-wide image,
// (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. Nothing checks x and y, so assert the size before
// calling this.
Px at(const Decoded& d, int x, int y) {
  const auto* p = &d.rgba[(std::size_t(y) * d.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void expect_near(Px got, Px want, int tolerance, const std::string& where) {
  EXPECT_LE(std::abs(got.r - want.r), tolerance) << where;
  EXPECT_LE(std::abs(got.g - want.g), tolerance) << where;
  EXPECT_LE(std::abs(got.b - want.b), tolerance) << where;
  EXPECT_LE(std::abs(got.a - want.a), tolerance) << where;
}

// A function that returns a value cannot use ASSERT macros, so a failed decode is recorded and an
// empty Decoded goes back. The size assertion in the calling test then stops it before a pixel is
// read.
Decoded decode_fixture(const std::string& name, RasterFormat format) {
  const auto bytes = read_fixture(name);
  EXPECT_EQ(raster_format(*sniff(bytes)), format) << name;
  auto d = decode_raster(format, bytes);
  if (!d) ADD_FAILURE() << name << ": " << d.error().message;
  return d ? std::move(*d) : Decoded{};
}

// Takes an unused index so that it has the same signature as opaque and grey and fits the table's
// function pointer.
constexpr Px as_is(Px p, int) { return p; }

// Lossless fixtures hold the pattern exactly; under full transparency only
// the alpha counts.
TEST(DecodeRaster, LosslessFormatsGiveThePatternExactly) {
  const struct {
    const char* name;
    RasterFormat format;
    Px (*expected)(Px, int);
  } cases[] = {
      {"rgba8.png", RasterFormat::png, as_is},
      {"palette.png", RasterFormat::png, as_is},
      {"rgba16_interlaced.png", RasterFormat::png, as_is},
      {"grey.png", RasterFormat::png, grey},
      {"lossless_alpha.webp", RasterFormat::webp, as_is},
      {"pattern.gif", RasterFormat::gif, opaque},
  };
  for (const auto& c : cases) {
    const Decoded d = decode_fixture(c.name, c.format);
    ASSERT_EQ(d.width, pattern_width) << c.name;
    ASSERT_EQ(d.height, pattern_height) << c.name;
    for (int i = 0; i < pattern_width * pattern_height; ++i) {
      const Px want = c.expected(pattern[i], i);
      // The pattern is stored row by row: i = 6 is column 2 of row 1.
      const Px got = at(d, i % pattern_width, i / pattern_width);
      const std::string where = std::string(c.name) + " pixel " + std::to_string(i);
      if (want.a == 0) {
        EXPECT_EQ(got.a, 0) << where;
      } else {
        expect_near(got, want, 0, where);
      }
    }
  }
}

TEST(DecodeRaster, LossyFormatsComeCloseInsideTheirBlocks) {
  const struct {
    const char* name;
    RasterFormat format;
    Px left, right;
  } cases[] = {
      {"rgb.jpg", RasterFormat::jpeg, left_block, right_block},
      {"grey.jpg", RasterFormat::jpeg, {left_grey, left_grey, left_grey, 255}, {right_grey, right_grey, right_grey, 255}},
      {"cmyk_adobe.jpg", RasterFormat::jpeg, left_block, right_block},
      {"cmyk_plain.jpg", RasterFormat::jpeg, left_block, right_block},
      {"lossy.webp", RasterFormat::webp, left_block, right_block},
      {"lossy_alpha.webp", RasterFormat::webp, left_block, {right_block.r, right_block.g, right_block.b, 100}},
  };
  for (const auto& c : cases) {
    const Decoded d = decode_fixture(c.name, c.format);
    ASSERT_EQ(d.width, blocks_width) << c.name;
    ASSERT_EQ(d.height, blocks_height) << c.name;
    // The blocks cover x 0 to 7 and 8 to 15. Sampling at x = 3 and x = 12 stays clear of the
    // border, where lossy coding may mix the two colours; 8 levels per channel are allowed for the
    // rest.
    expect_near(at(d, 3, 4), c.left, 8, std::string(c.name) + " left");
    expect_near(at(d, 12, 4), c.right, 8, std::string(c.name) + " right");
  }
}

TEST(DecodeRaster, GifFirstInterlacedImageLandsInPlaceOnItsScreen) {
  const Decoded d = decode_fixture("framed_interlaced.gif", RasterFormat::gif);
  ASSERT_EQ(d.width, screen_width);
  ASSERT_EQ(d.height, screen_height);
  for (int y = 0; y < screen_height; ++y) {
    for (int x = 0; x < screen_width; ++x) {
      const int px = x - frame_left, py = y - frame_top;
      const bool inside = px >= 0 && px < pattern_width && py >= 0 && py < pattern_height;
      // The frame covers x 1 to 4 and y 1 to 3 of the screen. Elsewhere this index can be negative
      // or belong to another pixel, so it is used only when inside is true.
      const int i = py * pattern_width + px;
      const Px want = inside ? opaque(pattern[i], i) : Px{0, 0, 0, 0};
      const std::string where = "screen " + std::to_string(x) + "," + std::to_string(y);
      if (want.a == 0) {
        EXPECT_EQ(at(d, x, y).a, 0) << where;
      } else {
        expect_near(at(d, x, y), want, 0, where);
      }
    }
  }
}

TEST(DecodeRaster, AnimatedWebpGivesItsFirstFrame) {
  const Decoded d = decode_fixture("animated.webp", RasterFormat::webp);
  ASSERT_EQ(d.width, pattern_width);
  expect_near(at(d, 2, 1), {255, 0, 0, 255}, 0, "first frame");
}

// Cut files never decode to a partial image.
TEST(DecodeRaster, TruncatedFilesAreErrors) {
  const struct {
    const char* name;
    RasterFormat format;
  } cases[] = {
      {"rgb.jpg", RasterFormat::jpeg},
      {"rgba8.png", RasterFormat::png},
      {"pattern.gif", RasterFormat::gif},
      {"lossy.webp", RasterFormat::webp},
  };
  for (const auto& c : cases) {
    auto bytes = read_fixture(c.name);
    // The format is passed in by hand below, so the error has to come from the decoder and not
    // from sniffing.
    bytes.resize(bytes.size() * 3 / 4);
    const auto d = decode_raster(c.format, bytes);
    ASSERT_FALSE(d) << c.name;
    EXPECT_FALSE(d.error().message.empty());
  }
  auto jpeg = read_fixture("rgb.jpg");
  jpeg.resize(jpeg.size() - 10);  // inside the scan data, which TurboJPEG only warns about
  // The library's warning has to be raised to an error, with its text kept in parentheses.
  EXPECT_EQ(decode_raster(RasterFormat::jpeg, jpeg).error().message,
            "not a valid JPEG file (Premature end of JPEG file)");
}

TEST(DecodeRaster, HeaderOverThePixelCapIsRefusedBeforeDecoding) {
  const auto bytes = read_fixture("rgba8.png");
  // The last argument lowers the pixel cap to 11, one less than the 4 x 3 = 12 pixels of the
  // fixture.
  const auto d = decode_raster(RasterFormat::png, bytes, 11);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error().message, "the image needs 12 pixels, over the 11-pixel cap");
}

TEST(Sniff, ByMagicBytesOnly) {
  using namespace std::literals;
  const auto of = [](std::string_view s) {
    return sniff({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
  };
  EXPECT_EQ(of("\xEF\xBB\xBF \n<svg/>"), FileKind::svg);
  EXPECT_EQ(of("<?xml version='1.0'?><svg/>"), FileKind::svg);
  // The sv suffix keeps the length of the literal; a plain C string would end at the first NUL and
  // leave just RIFF. The container alone is not enough, as the WAVE case shows.
  EXPECT_EQ(of("RIFF\0\0\0\0WEBPVP8 "sv), FileKind::webp);
  EXPECT_EQ(of("RIFF\0\0\0\0WAVEfmt "sv), std::nullopt);
  EXPECT_EQ(of("GIF88a"), std::nullopt);
  EXPECT_EQ(of("hello"), std::nullopt);
  EXPECT_EQ(of(""), std::nullopt);
}

}  // namespace
}  // namespace vornask::image
