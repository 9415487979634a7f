// Why the font packs of a locale could not be resolved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vornask::fontpack {

struct PackError {
  enum class Kind : std::uint8_t {
    NotFound,
    ManifestRead,
    ManifestParse,
    FaceEscapes,
    InjectedManifestParse,
    InjectedBytesMissing,
    InvalidPackId,
    Symlink,
  };

  Kind kind = Kind::NotFound;
  // Every text is echoed: clipped to 200 characters, a bad pack id to 64.
  std::string pack;     // the pack id (NotFound, InvalidPackId, Symlink and the face and injected kinds)
  std::string face;     // FaceEscapes, InjectedBytesMissing
  std::string path;     // ManifestRead, ManifestParse
  std::string message;  // the I/O error or the reader's text

  static PackError not_found(std::string_view id);
  static PackError manifest_read(std::string_view path, std::string_view error);
  static PackError manifest_parse(std::string_view path, std::string_view message);
  static PackError face_escapes(std::string_view pack, std::string_view face);
  static PackError injected_manifest_parse(std::string_view pack, std::string_view message);
  static PackError injected_bytes_missing(std::string_view pack, std::string_view face);
  static PackError invalid_pack_id(std::string_view id);
  static PackError symlink(std::string_view pack);

  std::string text() const;

  friend bool operator==(const PackError&, const PackError&) = default;
};

}  // namespace vornask::fontpack
