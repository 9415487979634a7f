// Reading the committed image fixtures.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornask::image::fixture {

inline std::string fixture_path(const std::string& name) { return std::string(VORNASK_TEST_DATA) + "/image/" + name; }

// Binary mode and stream buffer iterators keep the bytes as they are, whitespace included. A file
// that cannot be opened throws, so it is not mistaken for an empty image.
inline std::vector<std::uint8_t> read_fixture(const std::string& name) {
  std::ifstream in(fixture_path(name), std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vornask::image::fixture
