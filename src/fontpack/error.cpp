/*
 * Makes each kind of PackError through its own factory and words it for display. The factories
 * clean and clip texts before storing them, so text() can join the fields as they stand. Fields
 * that a kind does not use stay empty, and text() reads only those its kind fills.
 */
#include "fontpack/error.hpp"

#include "diagnostics/echo.hpp"
#include "fontpack/pack_id.hpp"

namespace vornask::fontpack {

namespace {

// A clipped text ends in an ellipsis, so a field can hold 201 characters.
std::string echo(std::string_view text) { return diagnostics::Echo(text).text(); }

PackError make(PackError::Kind kind, std::string_view pack, std::string_view face = {}, std::string_view path = {},
               std::string_view message = {}) {
  // The order must follow the fields of PackError: the last four are all strings, so a swap would
  // still compile and put texts in the wrong place.
  return {kind, echo(pack), echo(face), echo(path), echo(message)};
}

}  // namespace

PackError PackError::not_found(std::string_view id) { return make(Kind::NotFound, id); }
PackError PackError::manifest_read(std::string_view path, std::string_view error) {
  return make(Kind::ManifestRead, {}, {}, path, error);
}
PackError PackError::manifest_parse(std::string_view path, std::string_view message) {
  return make(Kind::ManifestParse, {}, {}, path, message);
}
PackError PackError::face_escapes(std::string_view pack, std::string_view face) {
  return make(Kind::FaceEscapes, pack, face);
}
PackError PackError::injected_manifest_parse(std::string_view pack, std::string_view message) {
  return make(Kind::InjectedManifestParse, pack, {}, {}, message);
}
PackError PackError::injected_bytes_missing(std::string_view pack, std::string_view face) {
  return make(Kind::InjectedBytesMissing, pack, face);
}
PackError PackError::invalid_pack_id(std::string_view id) {
  // Does not go through make, which would clip at 200; a refused id may be of any length and is
  // cut at max_length instead.
  PackError e{Kind::InvalidPackId, {}, {}, {}, {}};
  e.pack = diagnostics::Echo::clipped_to(id, max_length).text();
  return e;
}
PackError PackError::symlink(std::string_view pack) { return make(Kind::Symlink, pack); }

std::string PackError::text() const {
  switch (kind) {
    case Kind::NotFound: return "font pack `" + pack + "` not found in any font dir";
    case Kind::ManifestRead: return "failed to read font pack manifest " + path + ": " + message;
    case Kind::ManifestParse: return "failed to parse font pack manifest " + path + ": " + message;
    case Kind::FaceEscapes: return "font pack `" + pack + "` face `" + face + "` file escapes the pack directory";
    case Kind::InjectedManifestParse:
      return "failed to parse injected font pack manifest for `" + pack + "`: " + message;
    case Kind::InjectedBytesMissing: return "injected font pack `" + pack + "` face `" + face + "` bytes not provided";
    case Kind::InvalidPackId:
      return "font pack id `" + pack + "` is not a valid pack id (allowed: letters, digits, `-`, `_`)";
    case Kind::Symlink: return "font pack `" + pack + "` directory is a symlink";
  }
  // Reached only by a value outside the enumerators, since each of them has a case above.
  return {};
}

}  // namespace vornask::fontpack
