/*
 * Checks ids and file names by their text and returns a PackError on refusal, without looking at
 * the disk.
 */
#include "fontpack/confine.hpp"

#include <algorithm>
#include <filesystem>

#include "fontpack/pack_id.hpp"

namespace vornask::fontpack {

std::expected<void, PackError> check_pack_id(std::string_view id) {
  if (!valid_pack_id(id)) {
    return std::unexpected(PackError::invalid_pack_id(id));
  }
  return {};
}

std::expected<void, PackError> confine(std::string_view file, std::string_view pack_id, std::string_view face_id) {
  const std::filesystem::path path(file);
  // Whole components are compared: "a..b.ttf" passes, while "x/../b.ttf" is refused although it
  // would stay inside.
  if (path.has_root_path() || std::ranges::any_of(path, [](const auto& part) { return part == ".."; })) {
    return std::unexpected(PackError::face_escapes(pack_id, face_id));
  }
  return {};
}

}  // namespace vornask::fontpack
