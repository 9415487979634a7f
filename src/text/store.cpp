#include "text/store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>
#include <utility>

#include "diagnostics/echo.hpp"
#include "platform/crypto/sha256.hpp"

namespace vornask::text {

namespace {

std::string quoted_id(std::string_view id) { return diagnostics::Echo(id).text(); }

FontError unreadable(std::string_view id, std::string_view why) {
  return {"font `" + quoted_id(id) + "` could not be read: " + std::string(why)};
}

// The whole file in one sized read.
std::expected<Bytes, std::string> read_file(const std::filesystem::path& path) {
  const auto os_error = [] { return std::system_category().message(errno); };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(os_error());
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st{};
  if (::fstat(fd, &st) != 0) return std::unexpected(os_error());
  if (!S_ISREG(st.st_mode)) return std::unexpected(std::string("not a regular file"));
  Bytes bytes(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(os_error());
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A file that shrank while read is taken as it now ends.
  bytes.resize(got);
  return bytes;
}

bool is_bold(const FontFace& f) { return f.weight() == FontWeight::bold; }
bool is_italic(const FontFace& f) { return f.style() == FontStyle::italic; }

}  // namespace

bool embedding_allowed(std::uint16_t fs_type) {
  constexpr std::uint16_t restricted = 0x0002;
  constexpr std::uint16_t permissions = 0x000E;  // restricted, preview & print, editable
  constexpr std::uint16_t bitmap_only = 0x0200;
  if ((fs_type & permissions) == restricted) return false;
  return (fs_type & bitmap_only) == 0;
}

std::expected<FontStore, FontError> FontStore::load(std::vector<FaceSource> sources,
                                                    std::optional<std::string> default_id,
                                                    std::vector<std::string> fallback_ids) {
  FontStore store;
  store.default_id_ = std::move(default_id);
  store.fallback_ids_ = std::move(fallback_ids);
  std::map<std::filesystem::path, std::shared_ptr<const Bytes>> files;  // each path read once
  for (FaceSource& src : sources) {
    const std::string id = src.info.id;  // src.info moves into the face
    if (store.get(id) != nullptr) continue;
    std::shared_ptr<const Bytes> bytes;
    if (auto* path = std::get_if<std::filesystem::path>(&src.data)) {
      if (auto it = files.find(*path); it != files.end()) {
        bytes = it->second;
      } else {
        auto read = read_file(*path);
        if (!read) return std::unexpected(unreadable(id, read.error()));
        bytes = std::make_shared<const Bytes>(std::move(*read));
        files.emplace(*path, bytes);
      }
    } else {
      bytes = std::make_shared<const Bytes>(std::move(std::get<Bytes>(src.data)));
    }
    if (platform::crypto::sha256_hex(*bytes) != src.sha256) {
      return std::unexpected(FontError{"font `" + quoted_id(id) + "` does not match its sha256"});
    }
    auto face = FontFace::from_bytes(std::move(src.info), std::move(bytes));
    if (!face) return std::unexpected(FontError{"font `" + quoted_id(id) + "` is not a usable font"});
    if (!src.embedding_attested && !embedding_allowed(face->fs_type())) {
      return std::unexpected(FontError{"font `" + quoted_id(face->id()) + "` forbids embedding (fsType " +
                                       std::to_string(face->fs_type()) + ")"});
    }
    store.faces_.push_back(std::move(face));
  }
  if (store.default_id_ && store.get(*store.default_id_) == nullptr) {
    return std::unexpected(FontError{"the default font `" + quoted_id(*store.default_id_) +
                                     "` is not among the loaded faces"});
  }
  return store;
}

const FontFace* FontStore::get(std::string_view id) const {
  for (const auto& f : faces_) {
    if (f->id() == id) return f.get();
  }
  return nullptr;
}

const FontFace* FontStore::default_face() const {
  if (default_id_) {
    if (const FontFace* f = get(*default_id_)) return f;
  }
  return faces_.empty() ? nullptr : faces_.front().get();
}

std::optional<FaceMatch> FontStore::match(std::string_view family, FontWeight weight, FontStyle style) const {
  const FontFace* named = nullptr;  // a face id given as the family
  if (family.empty()) {
    named = default_face();
    if (named == nullptr) return std::nullopt;
    family = named->family();
  } else if (std::none_of(faces_.begin(), faces_.end(), [&](const auto& f) { return f->family() == family; })) {
    named = get(family);
    if (named == nullptr) return std::nullopt;
    family = named->family();
  }
  const auto find = [&](FontWeight w, FontStyle s) -> const FontFace* {
    if (named != nullptr && named->weight() == w && named->style() == s) return named;
    for (const auto& f : faces_) {
      if (f->family() == family && f->weight() == w && f->style() == s) return f.get();
    }
    return nullptr;
  };
  const FontFace* chosen = find(weight, style);
  if (chosen == nullptr) chosen = find(FontWeight::normal, style);
  if (chosen == nullptr) chosen = find(weight, FontStyle::normal);
  if (chosen == nullptr) chosen = find(FontWeight::normal, FontStyle::normal);
  if (chosen == nullptr) chosen = named;
  if (chosen == nullptr) {
    for (const auto& f : faces_) {
      if (f->family() == family) {
        chosen = f.get();
        break;
      }
    }
  }
  return FaceMatch{chosen, weight == FontWeight::bold && !is_bold(*chosen),
                   style == FontStyle::italic && !is_italic(*chosen)};
}

std::vector<const FontFace*> FontStore::chain_for(const FontFace& chosen) const {
  std::vector<const FontFace*> chain{&chosen};
  const auto add = [&](const FontFace* f) {
    if (f != nullptr && std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
  };
  add(default_face());
  for (const std::string& id : fallback_ids_) add(get(id));
  return chain;
}

std::optional<std::vector<const FontFace*>> FontStore::chain_of(std::string_view font_id,
                                                                std::span<const std::string> fallback_ids) const {
  const FontFace* primary = get(font_id);
  if (primary == nullptr) return std::nullopt;
  std::vector<const FontFace*> chain{primary};
  for (const std::string& id : fallback_ids) {
    if (const FontFace* f = get(id)) chain.push_back(f);
  }
  return chain;
}

}  // namespace vornask::text
