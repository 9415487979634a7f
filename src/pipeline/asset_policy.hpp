// The host's rules for images bound from params. It belongs with the image
// assets; it is kept here, beside the request that builds it, until that
// module exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vornask::pipeline {

struct AssetPolicy {
  std::vector<std::string> allow_dynamic;  // item ids allowed inline image content from params
  std::vector<std::string> deny_dynamic;   // item ids denied any image from params
  std::uint64_t max_bytes = 8'388'608;     // per image
  std::uint64_t max_pixels = 40'000'000;   // per image
  std::size_t max_svg_elements = 10'000;
  std::size_t max_svg_depth = 32;
  bool bundled_only = false;
};

}  // namespace vornask::pipeline
