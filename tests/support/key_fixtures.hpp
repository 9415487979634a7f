// The committed key and certificate fixtures, read by explicit path.
#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vornask::testing {

inline std::string key_fixture(std::string_view name) {
  const std::string path = std::string(VORNASK_TEST_DATA) + "/signing/keys/" + std::string(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vornask::testing
