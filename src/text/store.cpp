/*
 * Loads a request's faces into a store and picks among them. The public loaders turn disk specs or
 * injected packs into sources for `load`, which reads, hashes, parses and checks them in order and
 * stops at the first failure. The lookups then only read: `match` finds one face for a style, and
 * `chain_for` and `chain_of` list faces in order of preference. The pointers they return do not
 * keep a face alive; the store's shared pointers do.
 */
#include "text/store.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "diagnostics/echo.hpp"
#include "platform/crypto/sha256.hpp"

namespace vornask::text {

namespace {

std::string quoted_id(std::string_view id) { return diagnostics::Echo(id).text(); }

FontError unreadable(std::string_view id, std::string_view why) {
  return {"font `" + quoted_id(id) + "` could not be read: " + std::string(why)};
}

bool is_bold(const FontFace& f) { return f.weight() == FontWeight::bold; }
bool is_italic(const FontFace& f) { return f.style() == FontStyle::italic; }

}  // namespace

// 0x0002 has the restricted bit alone and fails; 0x0006 masks to 0x0006, not 0x0002, and passes;
// 0x0200 gets past the first test and fails the second. Bits outside the two masks do not count.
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
  // Each path is read once, whichever faces name it.
  std::map<std::filesystem::path, std::pair<std::shared_ptr<const FontData>, std::string>> files;
  for (FaceSource& src : sources) {
    const std::string id = src.info.id;  // src.info moves into the face
    // A repeated id is skipped before its data is read or hashed, so a bad later source under the
    // same id cannot fail the load.
    if (store.get(id) != nullptr) continue;
    std::shared_ptr<const FontData> data;
    std::string sha;
    if (auto* path = std::get_if<std::filesystem::path>(&src.data)) {
      if (auto it = files.find(*path); it != files.end()) {
        // The hash is cached with the data because each face brings its own expected sha256,
        // compared below even when the file is not read again.
        std::tie(data, sha) = it->second;
      } else {
        platform::crypto::Sha256 digest{};
        auto read = FontData::read(*path, digest);
        if (!read) return std::unexpected(unreadable(id, read.error()));
        data = std::move(*read);
        sha = platform::crypto::to_hex(digest);
        files.emplace(*path, std::pair{data, sha});
      }
    } else {
      Bytes& bytes = std::get<Bytes>(src.data);
      sha = platform::crypto::sha256_hex(bytes);
      data = std::make_shared<const FontData>(std::move(bytes));
    }
    // Compared as text, so the expected hash must be spelled as the hex helpers write it. Bytes
    // that do not match never reach the font parser.
    if (sha != src.sha256) {
      return std::unexpected(FontError{"font `" + quoted_id(id) + "` does not match its sha256"});
    }
    auto face = FontFace::from_bytes(std::move(src.info), std::move(data));
    if (!face) return std::unexpected(FontError{"font `" + quoted_id(id) + "` is not a usable font"});
    // fsType comes from the parsed face, so this test cannot move further up.
    if (!src.embedding_attested && !embedding_allowed(face->fs_type())) {
      return std::unexpected(FontError{"font `" + quoted_id(face->id()) + "` forbids embedding (fsType " +
                                       std::to_string(face->fs_type()) + ")"});
    }
    store.faces_.push_back(std::move(face));
  }
  // Fallback ids get no such test: `chain_for` passes over those not held.
  if (store.default_id_ && store.get(*store.default_id_) == nullptr) {
    return std::unexpected(FontError{"the default font `" + quoted_id(*store.default_id_) +
                                     "` is not among the loaded faces"});
  }
  return store;
}

namespace {

std::optional<std::string> default_of(const formatter::LangPack& lang) {
  if (!lang.fonts) return std::nullopt;
  return lang.fonts->default_;
}

std::vector<std::string> fallbacks_of(const formatter::LangPack& lang) {
  return lang.fonts ? lang.fonts->fallback : std::vector<std::string>{};
}

// The span looks into `lang` itself and is valid only while that lives.
std::span<const std::string> uses_of(const formatter::LangPack& lang) {
  if (!lang.fonts) return {};
  return lang.fonts->uses;
}

std::vector<FaceSource> sources_of(std::vector<fontpack::FaceBytes> faces) {
  std::vector<FaceSource> sources;
  sources.reserve(faces.size());
  for (fontpack::FaceBytes& f : faces) {
    sources.push_back(FaceSource{FaceInfo{std::move(f.face_id), std::move(f.family), f.weight, f.style},
                                 std::move(f.bytes), std::move(f.sha256), f.embedding_attested});
  }
  return sources;
}

}  // namespace

std::expected<FontStore, FontError> FontStore::load_from_specs(std::span<const fontpack::FaceSpec> specs,
                                                               const formatter::LangPack& lang) {
  std::vector<FaceSource> sources;
  sources.reserve(specs.size());
  for (const fontpack::FaceSpec& f : specs) {
    sources.push_back(FaceSource{FaceInfo{f.face_id, f.family, f.weight, f.style}, f.path, f.sha256,
                                 f.embedding_attested});
  }
  return load(std::move(sources), default_of(lang), fallbacks_of(lang));
}

std::expected<FontStore, InjectedError> FontStore::load_from_injected(std::vector<fontpack::InjectedPack> packs,
                                                                      const formatter::LangPack& lang) {
  auto faces = fontpack::resolve_face_bytes(uses_of(lang), std::move(packs));
  if (!faces) return std::unexpected(InjectedError{std::move(faces.error())});
  auto store = load(sources_of(std::move(*faces)), default_of(lang), fallbacks_of(lang));
  if (!store) return std::unexpected(InjectedError{std::move(store.error())});
  return std::move(*store);
}

std::expected<InjectedSubset, InjectedError> FontStore::load_from_injected_subset(
    std::vector<fontpack::InjectedPack> packs, const formatter::LangPack& lang) {
  auto faces = fontpack::resolve_face_bytes_subset(uses_of(lang), std::move(packs));
  if (!faces) return std::unexpected(InjectedError{std::move(faces.error())});
  // The default face may be in a pack still to be loaded from elsewhere.
  auto store = load(sources_of(std::move(faces->faces)), faces->missing.empty() ? default_of(lang) : std::nullopt,
                    fallbacks_of(lang));
  if (!store) return std::unexpected(InjectedError{std::move(store.error())});
  // Set after the load, so without its check; `default_face` uses the first loaded face while this
  // id is not held.
  if (!faces->missing.empty()) store->default_id_ = default_of(lang);
  return InjectedSubset{std::move(*store), std::move(faces->missing)};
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
  // `family` is now the family of at least one held face, whichever way it was given. Between
  // faces of equal weight and style the named one wins, then the first registered.
  const auto find = [&](FontWeight w, FontStyle s) -> const FontFace* {
    if (named != nullptr && named->weight() == w && named->style() == s) return named;
    for (const auto& f : faces_) {
      if (f->family() == family && f->weight() == w && f->style() == s) return f.get();
    }
    return nullptr;
  };
  const FontFace* chosen = find(weight, style);
  // Style outranks weight: bold italic asked of a family with a bold upright and a regular italic
  // gives the italic with `synthetic_bold` set, not the bold one slanted.
  if (chosen == nullptr) chosen = find(FontWeight::normal, style);
  if (chosen == nullptr) chosen = find(weight, FontStyle::normal);
  if (chosen == nullptr) chosen = find(FontWeight::normal, FontStyle::normal);
  // Reached, for example, when a regular upright is asked of a family with only a bold face. That
  // face is used as it is, since only a missing bold or italic is flagged.
  if (chosen == nullptr) chosen = named;
  if (chosen == nullptr) {
    for (const auto& f : faces_) {
      if (f->family() == family) {
        chosen = f.get();
        break;
      }
    }
  }
  // `chosen` is not null here: either `named` was set, or the family test above found a face that
  // the loop reaches too.
  return FaceMatch{chosen, weight == FontWeight::bold && !is_bold(*chosen),
                   style == FontStyle::italic && !is_italic(*chosen)};
}

std::vector<const FontFace*> FontStore::chain_for(const FontFace& chosen) const {
  std::vector<const FontFace*> chain{&chosen};
  const auto add = [&](const FontFace* f) {
    // Null stands for an empty store's default or a fallback id not held. Repeats are found by
    // pointer.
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
    // Unlike `chain_for`, this adds no default face and keeps repeats. A skipped id moves later
    // faces up, so positions need not match those in `fallback_ids`.
    if (const FontFace* f = get(id)) chain.push_back(f);
  }
  return chain;
}

}  // namespace vornask::text
