/*
 * Turns the face declarations of a font pack manifest into face records, filling in family, weight
 * and style where a declaration leaves them out.
 */
#include "formatter/lang/fonts.hpp"

namespace vornask::formatter::lang::fonts {

std::tuple<std::string, FontWeight, FontStyle> FontFaceDecl::variant() const {
  return {family.value_or(id), weight.value_or(FontWeight::normal), style.value_or(FontStyle::normal)};
}

std::vector<FaceSpec> PackManifest::face_specs(std::string_view pack_id, const std::filesystem::path& pack_dir) const {
  std::vector<FaceSpec> specs;
  specs.reserve(faces.size());
  for (const FontFaceDecl& face : faces) {
    auto [family, weight, style] = face.variant();
    // The attestation is held by the manifest, so each face of the pack carries the same flag.
    specs.push_back({face.id, std::move(family), weight, style, pack_dir / face.file, face.sha256, face.url,
                     std::string(pack_id), embedding_attested});
  }
  return specs;
}

}  // namespace vornask::formatter::lang::fonts
