// Finding the font packs a locale uses in the font directories, reading
// their manifests and describing their faces for the font store.
#pragma once

#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "formatter/lang/fonts.hpp"
#include "formatter/lang/lang.hpp"
#include "formatter/lang/packs/error.hpp"

namespace vornask::formatter::lang::packs {

// The faces of every pack in the locale's `uses`, in order; the first face
// with a given id wins. The first failure ends the call.
std::expected<std::vector<fonts::FaceSpec>, PackError> resolve_face_specs(
    const LangPack& pack, std::span<const std::filesystem::path> font_dirs);

// The same with further pack ids resolved before those of the locale.
std::expected<std::vector<fonts::FaceSpec>, PackError> resolve_face_specs_with(
    const LangPack& pack, std::span<const std::filesystem::path> font_dirs, std::span<const std::string> extra_ids);

}  // namespace vornask::formatter::lang::packs
