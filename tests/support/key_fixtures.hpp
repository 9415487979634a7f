// The committed key and certificate fixtures, read by explicit path, and
// texts seen as bytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vornask::testing {

inline std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

inline std::string key_fixture(std::string_view name) {
  const std::string path = std::string(VORNASK_TEST_DATA) + "/signing/keys/" + std::string(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vornask::testing
