// The committed test faces, loaded by path from the source tree: "gothic"
// (the Japanese subset, the default face) and "sans" (the Latin subset).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/crypto/sha256.hpp"
#include "text/store.hpp"

namespace vornask::bench {

inline text::FaceSource test_face(std::string id, const char* file) {
  const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/data/text/fonts" / file;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  return {text::FaceInfo{id, id}, path, platform::crypto::sha256_hex(bytes), false};
}

inline text::FontStore test_fonts() {
  return text::FontStore::load({test_face("gothic", "NotoSansCJKjp-subset.otf"), test_face("sans", "NotoSans-latin-subset.ttf")},
                               "gothic", {})
      .value();
}

}  // namespace vornask::bench
