// The pixels the raster fixtures in tests/data/image were made from
// (scripts/make-image-fixtures), shared by the generator and the tests.
#pragma once

#include <array>
#include <cstdint>

namespace vornask::image::fixture {

struct Px {
  std::uint8_t r, g, b, a;
};

// 4 x 3, every kind of alpha.
inline constexpr int pattern_width = 4, pattern_height = 3;
inline constexpr std::array<Px, 12> pattern = {{
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128},
    {0, 0, 0, 255}, {0, 0, 0, 0}, {128, 128, 128, 255}, {255, 255, 0, 255},
    {0, 255, 255, 255}, {255, 0, 255, 255}, {10, 20, 30, 255}, {200, 100, 50, 64},
}};

// The same without partial alpha, for GIF: index 5 stays fully transparent.
constexpr Px opaque(Px p, int i) { return i == 5 ? Px{0, 0, 0, 0} : Px{p.r, p.g, p.b, 255}; }

// The red channel as an opaque grey, for a grey PNG without alpha.
constexpr Px grey(Px p, int) { return Px{p.r, p.r, p.r, 255}; }

// 16 x 8 for lossy formats: two flat 8 x 8 blocks.
inline constexpr int blocks_width = 16, blocks_height = 8;
inline constexpr Px left_block{200, 40, 40, 255}, right_block{40, 40, 200, 255};
inline constexpr std::uint8_t left_grey = 60, right_grey = 190;

// The GIF with a frame: a 6 x 5 screen, the opaque pattern at (1, 1).
inline constexpr int screen_width = 6, screen_height = 5, frame_left = 1, frame_top = 1;

}  // namespace vornask::image::fixture
