// The committed test fonts, loaded from their files by explicit path.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/sha256.hpp"
#include "text/font.hpp"

namespace vornask::text::testing {

// Turns the committed font files into shared faces and offers helpers to locate and patch bytes in
// them. load_face resolves a name, reads the file and parses it, and faces() keeps one set for
// reuse. For an altered font, table_offset finds the place and with_u16 changes a copy, leaving
// the shared face as it was.
inline std::filesystem::path font_file(std::string_view name) {
  return std::filesystem::path(VORNASK_TEST_DATA) / "text" / "fonts" / name;
}

inline constexpr std::string_view latin_file = "NotoSans-latin-subset.ttf";
inline constexpr std::string_view cjk_file = "NotoSansCJKjp-subset.otf";
inline constexpr std::string_view thai_file = "NotoSansThai-Regular.ttf";
inline constexpr std::string_view restricted_file = "NotoSans-ascii-restricted.ttf";

// A path that cannot be opened yields empty Bytes, not an error.
inline Bytes read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline std::string sha_of(const std::filesystem::path& path) { return platform::crypto::sha256_hex(read_bytes(path)); }

// Throws instead of returning null, so callers can dereference the result unchecked. The one id
// fills both FaceInfo fields.
inline std::shared_ptr<const FontFace> load_face(std::string_view file, std::string id) {
  auto face = FontFace::from_bytes(FaceInfo{id, id}, std::make_shared<const FontData>(read_bytes(font_file(file))));
  if (!face) throw std::runtime_error("test font did not load: " + std::string(file));
  return face;
}

// Where a table starts in the face's bytes.
inline std::size_t table_offset(const FontFace& face, hb_tag_t tag) {
  // Subtracting the pointers works only while the blob refers to the face's own buffer, not a
  // copy, and the tag must name a table the face has.
  const platform::hb::Blob blob = platform::hb::table(face.hb_face(), tag);
  return static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(hb_blob_get_data(blob.get(), nullptr)) -
                                  face.bytes().data());
}

// A copy with a big-endian 16-bit value written at an offset.
inline Bytes with_u16(Bytes bytes, std::size_t offset, std::uint16_t value) {
  // High byte first: 0x1234 is stored as 0x12, 0x34. at() throws when either byte would fall
  // outside the data.
  bytes.at(offset) = static_cast<std::uint8_t>(value >> 8);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value & 0xFF);
  return bytes;
}

// One of each, loaded once for the whole test program.
struct Faces {
  std::shared_ptr<const FontFace> latin = load_face(latin_file, "latin");
  std::shared_ptr<const FontFace> cjk = load_face(cjk_file, "cjk");
  std::shared_ptr<const FontFace> thai = load_face(thai_file, "thai");
};

inline const Faces& faces() {
  // Built on the first call; if a font fails to load, the exception reaches the caller and the
  // next call tries again.
  static const Faces f;
  return f;
}

}  // namespace vornask::text::testing
