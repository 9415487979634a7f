// Finding the font packs a locale uses in the font directories, reading
// their manifests and describing their faces for the font store.
#pragma once

#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "fontpack/manifest.hpp"
#include "fontpack/error.hpp"

namespace vornask::fontpack {

// The faces of every pack in the locale's `uses`, in order; the first face
// with a given id wins. The first failure ends the call.
std::expected<std::vector<FaceSpec>, PackError> resolve_face_specs(
    std::span<const std::string> uses, std::span<const std::filesystem::path> font_dirs);

// The same with further pack ids resolved before those of the locale.
std::expected<std::vector<FaceSpec>, PackError> resolve_face_specs_with(
    std::span<const std::string> uses, std::span<const std::filesystem::path> font_dirs,
    std::span<const std::string> extra_ids);

}  // namespace vornask::fontpack
