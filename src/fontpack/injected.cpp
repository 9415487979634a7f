/*
 * Resolves a list of pack ids into font faces with their bytes, from packs handed over in memory.
 * Both public forms run resolve_all, which indexes the packs and resolves them in the order of
 * use. One set of face ids spans all packs, so the first pack used that declares an id supplies
 * that face. The first error ends the run, and the public forms then return no faces.
 */
#include "fontpack/injected.hpp"

#include "fontpack/confine.hpp"

namespace vornask::fontpack {

namespace {

// Both forms; `missing` is null for the form that requires every pack.
std::expected<void, PackError> resolve_all(std::span<const std::string> uses, std::vector<InjectedPack> packs,
                                           std::vector<FaceBytes>& faces, std::vector<std::string>* missing) {
  InjectedIndex index = index_injected(std::move(packs));
  FaceIdSet seen_faces;
  std::unordered_set<std::string> seen_packs;
  for (const std::string& id : uses) {
    // Checked before the lookup, so a malformed id is an error even in the form that lists missing
    // packs.
    if (auto ok = check_pack_id(id); !ok) {
      return ok;
    }
    // A used pack has left the index, so without this check a repeated id would count as not
    // found.
    if (!seen_packs.insert(id).second) {
      continue;
    }
    auto node = index.extract(id);
    if (node.empty()) {
      if (missing == nullptr) {
        return std::unexpected(PackError::not_found(id));
      }
      missing->push_back(id);
      continue;
    }
    if (auto ok = resolve_pack(id, std::move(node.mapped()), seen_faces, faces); !ok) {
      return ok;
    }
  }
  return {};
}

}  // namespace

InjectedIndex index_injected(std::vector<InjectedPack> packs) {
  InjectedIndex index;
  for (InjectedPack& pack : packs) {
    // Copied first because the pack, its id included, is moved in the next call. Of two packs with
    // one id, the first is kept.
    std::string id = pack.id;
    index.try_emplace(std::move(id), std::move(pack));
  }
  return index;
}

std::expected<void, PackError> resolve_pack(std::string_view pack_id, InjectedPack pack, FaceIdSet& seen_face_ids,
                                            std::vector<FaceBytes>& faces) {
  auto manifest = PackManifest::from_yaml(pack.manifest);
  if (!manifest) {
    return std::unexpected(PackError::injected_manifest_parse(pack_id, manifest.error().text()));
  }
  // All faces are checked, even those dropped later as duplicates, before seen_face_ids is
  // touched.
  for (const auto& face : manifest->faces) {
    if (auto ok = confine(face.file, pack_id, face.id); !ok) {
      return ok;
    }
  }
  // Select first, so that a dropped face's file is never needed.
  std::vector<const FontFaceDecl*> selected;
  // The keys view strings inside the manifest, as the selected pointers do, so its faces must stay
  // unchanged until the end.
  std::map<std::string_view, std::size_t> users;
  for (const auto& face : manifest->faces) {
    if (seen_face_ids.insert(face.id).second) {
      selected.push_back(&face);
      // Two selected faces sharing a file give 2: the first brings it to 1 and copies, the second
      // to 0 and moves.
      ++users[face.file];
    }
  }
  for (const FontFaceDecl* face : selected) {
    const auto file = pack.files.find(face->file);
    if (file == pack.files.end()) {
      // Faces added before this failure stay in the output and their ids stay marked as seen.
      return std::unexpected(PackError::injected_bytes_missing(pack_id, face->id));
    }
    // The last face that needs a file takes its bytes; earlier ones copy.
    Bytes data = --users[face->file] > 0 ? file->second : std::move(file->second);
    auto [family, weight, style] = face->variant();
    faces.push_back({face->id, std::move(family), weight, style, std::move(data), face->sha256,
                     manifest->embedding_attested});
  }
  return {};
}

std::expected<std::vector<FaceBytes>, PackError> resolve_face_bytes(std::span<const std::string> uses,
                                                                    std::vector<InjectedPack> packs) {
  std::vector<FaceBytes> faces;
  if (auto ok = resolve_all(uses, std::move(packs), faces, nullptr); !ok) {
    return std::unexpected(ok.error());
  }
  return faces;
}

std::expected<SubsetFaces, PackError> resolve_face_bytes_subset(std::span<const std::string> uses,
                                                                std::vector<InjectedPack> packs) {
  SubsetFaces out;
  // Only absent packs are tolerated; a bad manifest or missing face bytes still fail the whole
  // call.
  if (auto ok = resolve_all(uses, std::move(packs), out.faces, &out.missing); !ok) {
    return std::unexpected(ok.error());
  }
  return out;
}

}  // namespace vornask::fontpack
