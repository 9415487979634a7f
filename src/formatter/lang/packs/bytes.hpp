// Font packs handed over in memory: the manifest text and the file bytes of
// each pack, resolved into faces with their bytes without touching disk.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "formatter/lang/fonts.hpp"
#include "formatter/lang/lang.hpp"
#include "formatter/lang/packs/error.hpp"

namespace vornask::formatter::lang::packs::bytes {

using Bytes = std::vector<std::uint8_t>;

struct InjectedPack {
  std::string id;
  std::string manifest;                // PackManifest YAML
  std::map<std::string, Bytes> files;  // by exact file name
};

struct FaceBytes {
  std::string face_id;
  std::string family;
  fonts::FontWeight weight = fonts::FontWeight::normal;
  fonts::FontStyle style = fonts::FontStyle::normal;
  Bytes bytes;
  std::string sha256;
  bool embedding_attested = false;

  friend bool operator==(const FaceBytes&, const FaceBytes&) = default;
};

using InjectedIndex = std::map<std::string, InjectedPack, std::less<>>;
using FaceIdSet = std::unordered_set<std::string>;

// By pack id; of equal ids the first in the list stays.
InjectedIndex index_injected(std::vector<InjectedPack> packs);

// One pack's faces appended to `faces`, skipping face ids already seen.
std::expected<void, PackError> resolve_pack(std::string_view pack_id, InjectedPack pack, FaceIdSet& seen_face_ids,
                                            std::vector<FaceBytes>& faces);

// Every pack the locale uses must be supplied.
std::expected<std::vector<FaceBytes>, PackError> resolve_face_bytes(const LangPack& lang_pack,
                                                                    std::vector<InjectedPack> packs);

struct SubsetFaces {
  std::vector<FaceBytes> faces;
  std::vector<std::string> missing;  // used but not supplied, in `uses` order
};

// The supplied packs are resolved; the others are listed in `missing`.
std::expected<SubsetFaces, PackError> resolve_face_bytes_subset(const LangPack& lang_pack,
                                                                std::vector<InjectedPack> packs);

}  // namespace vornask::formatter::lang::packs::bytes
