#include "fontpack/resolve.hpp"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "fontpack/confine.hpp"
#include "fontpack/pack_file.hpp"

namespace vornask::fontpack {

namespace {

namespace fs = std::filesystem;

struct FoundPack {
  fs::path dir;
  PackManifest manifest;
};

// The pack from the first font directory that holds a readable manifest for
// it. A directory that cannot be made canonical or has no such entry is
// skipped; a linked pack directory, an unreadable or malformed manifest ends
// the search with an error.
std::expected<std::optional<FoundPack>, PackError> find_pack(const std::string& id,
                                                             std::span<const fs::path> font_dirs) {
  for (const fs::path& dir : font_dirs) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(dir, ec);
    if (ec) {
      continue;
    }
    fs::path candidate = canonical / id;
    const auto status = fs::symlink_status(candidate, ec);
    if (ec) {
      continue;
    }
    if (fs::is_symlink(status)) {
      return std::unexpected(PackError::symlink(id));
    }
    const fs::path manifest_path = candidate / "manifest.yml";
    const auto text = read_pack_file(manifest_path);
    if (!text) {
      if (text.error().kind == IoError::Kind::NotFound) {
        continue;
      }
      return std::unexpected(PackError::manifest_read(manifest_path.native(), text.error().text));
    }
    auto manifest = PackManifest::from_yaml(*text);
    if (!manifest) {
      return std::unexpected(PackError::manifest_parse(manifest_path.native(), manifest.error().text()));
    }
    return FoundPack{std::move(candidate), std::move(*manifest)};
  }
  return std::nullopt;
}

bool lies_inside(const fs::path& path, const fs::path& dir) {
  return std::mismatch(dir.begin(), dir.end(), path.begin(), path.end()).first == dir.end();
}

// The real location of a face file must stay in its pack: a link inside the
// pack may point to another file of the pack, never out of it.
std::expected<void, PackError> check_location(const FaceSpec& face, const fs::path& pack_dir) {
  std::error_code ec;
  (void)fs::symlink_status(face.path, ec);
  if (ec) {
    return {};  // a missing file is the font store's to report
  }
  const fs::path real = fs::canonical(face.path, ec);
  if (ec) {
    return std::unexpected(PackError::manifest_read(face.path.native(), ec.message()));
  }
  if (!lies_inside(real, pack_dir)) {
    return std::unexpected(PackError::face_escapes(face.pack_id, face.face_id));
  }
  return {};
}

}  // namespace

std::expected<std::vector<FaceSpec>, PackError> resolve_face_specs(std::span<const std::string> uses,
                                                                          std::span<const fs::path> font_dirs) {
  return resolve_face_specs_with(uses, font_dirs, {});
}

std::expected<std::vector<FaceSpec>, PackError> resolve_face_specs_with(std::span<const std::string> uses,
                                                                               std::span<const fs::path> font_dirs,
                                                                               std::span<const std::string> extra_ids) {
  std::vector<std::string> ids(extra_ids.begin(), extra_ids.end());
  ids.insert(ids.end(), uses.begin(), uses.end());

  std::vector<FaceSpec> result;
  std::unordered_set<std::string> seen_faces;
  for (const std::string& id : ids) {
    if (auto ok = check_pack_id(id); !ok) {
      return std::unexpected(ok.error());
    }
    auto found = find_pack(id, font_dirs);
    if (!found) {
      return std::unexpected(found.error());
    }
    if (!*found) {
      return std::unexpected(PackError::not_found(id));
    }
    const auto& [dir, manifest] = **found;
    for (const auto& face : manifest.faces) {
      if (auto ok = confine(face.file, id, face.id); !ok) {
        return std::unexpected(ok.error());
      }
    }
    auto specs = manifest.face_specs(id, dir);
    for (const auto& spec : specs) {
      if (auto ok = check_location(spec, dir); !ok) {
        return std::unexpected(ok.error());
      }
    }
    for (auto& spec : specs) {
      if (seen_faces.insert(spec.face_id).second) {
        result.push_back(std::move(spec));
      }
    }
  }
  return result;
}

}  // namespace vornask::fontpack
