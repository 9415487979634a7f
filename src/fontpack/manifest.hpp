// The fonts block of a locale pack, font pack manifests and the face records
// handed to the font store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "style/enums.hpp"
#include "platform/yaml/error.hpp"

namespace vornask::fontpack {

using style::FontStyle;
using style::FontWeight;

struct LocaleFonts {
  std::vector<std::string> uses;  // font pack ids, checked while read
  std::string default_;           // face id
  std::vector<std::string> fallback;

  friend bool operator==(const LocaleFonts&, const LocaleFonts&) = default;
};

struct FontFaceDecl {
  std::string id;
  std::string file;    // relative to the pack directory
  std::string sha256;  // 64 lowercase hex digits, compared byte for byte
  std::optional<std::string> url;
  std::optional<std::string> family;
  std::optional<FontWeight> weight;
  std::optional<FontStyle> style;

  // (family, weight, style) with the defaults filled in: the id, normal, normal.
  std::tuple<std::string, FontWeight, FontStyle> variant() const;

  friend bool operator==(const FontFaceDecl&, const FontFaceDecl&) = default;
};

// One face found on disk, as the font store receives it.
struct FaceSpec {
  std::string face_id;
  std::string family;
  FontWeight weight = FontWeight::normal;
  FontStyle style = FontStyle::normal;
  std::filesystem::path path;
  std::string sha256;
  std::optional<std::string> url;
  std::string pack_id;
  bool embedding_attested = false;

  friend bool operator==(const FaceSpec&, const FaceSpec&) = default;
};

struct PackManifest {
  std::uint32_t version = 0;
  std::string license;
  bool redistributable = false;
  bool embedding_attested = false;
  std::vector<FontFaceDecl> faces;

  // One YAML document under the pack input cap; unknown keys are refused.
  static platform::yaml::Result<PackManifest> from_yaml(std::string_view text);
  // Block style in declared key order; false flags and absent keys left out.
  std::string to_yaml() const;

  // Nothing is checked and no file is touched.
  std::vector<FaceSpec> face_specs(std::string_view pack_id, const std::filesystem::path& pack_dir) const;

  friend bool operator==(const PackManifest&, const PackManifest&) = default;
};

}  // namespace vornask::fontpack
