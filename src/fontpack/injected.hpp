// Font packs handed over in memory: the manifest text and the file bytes of
// each pack, resolved into faces with their bytes without touching disk.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fontpack/manifest.hpp"
#include "fontpack/error.hpp"

namespace vornask::fontpack {

using Bytes = std::vector<std::uint8_t>;

struct InjectedPack {
  std::string id;
  std::string manifest;                // PackManifest YAML
  std::map<std::string, Bytes> files;  // by exact file name
};

struct FaceBytes {
  std::string face_id;
  std::string family;
  FontWeight weight = FontWeight::normal;
  FontStyle style = FontStyle::normal;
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
std::expected<std::vector<FaceBytes>, PackError> resolve_face_bytes(std::span<const std::string> uses,
                                                                    std::vector<InjectedPack> packs);

struct SubsetFaces {
  std::vector<FaceBytes> faces;
  std::vector<std::string> missing;  // used but not supplied, in `uses` order
};

// The supplied packs are resolved; the others are listed in `missing`.
std::expected<SubsetFaces, PackError> resolve_face_bytes_subset(std::span<const std::string> uses,
                                                                std::vector<InjectedPack> packs);

}  // namespace vornask::fontpack
