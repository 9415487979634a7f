// Keeping face files inside their pack: the textual test of a manifest's
// file name, and the pack id test of an id that was not read from a pack.
#pragma once

#include <expected>
#include <string_view>

#include "fontpack/error.hpp"

namespace vornask::fontpack {

// InvalidPackId unless the id obeys the pack id rule.
std::expected<void, PackError> check_pack_id(std::string_view id);

// FaceEscapes for an absolute file or one with a ".." component.
std::expected<void, PackError> confine(std::string_view file, std::string_view pack_id, std::string_view face_id);

}  // namespace vornask::fontpack
