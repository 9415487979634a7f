// A file of the source tree, for fuzz targets that read a fixture once
// (the build names the tree as VORNASK_SOURCE_DIR).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "check.hpp"

namespace vornask::fuzz {

inline std::string source_file(std::string_view relative) {
  std::ifstream in(std::filesystem::path(VORNASK_SOURCE_DIR) / relative, std::ios::binary);
  require(in.good(), "the fixture file exists");
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace vornask::fuzz
