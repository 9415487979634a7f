// The faces of one request, by face id in registration order, with the
// locale's default face and fallbacks, face matching and face chains.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fontpack/error.hpp"
#include "fontpack/injected.hpp"
#include "fontpack/manifest.hpp"
#include "formatter/lang/lang.hpp"
#include "text/font.hpp"

namespace vornask::text {

// Why a request's fonts could not be loaded; the text is the message of the
// "font" error record.
struct FontError {
  std::string message;
  friend bool operator==(const FontError&, const FontError&) = default;
};

// One face to load: where its bytes are, what it must hash to and whether
// the pack attests the right to embed it.
struct FaceSource {
  FaceInfo info{};
  std::variant<std::filesystem::path, Bytes> data{};
  std::string sha256{};
  bool embedding_attested = false;
};

// The result of matching a family, weight and style.
struct FaceMatch {
  const FontFace* face = nullptr;
  bool synthetic_bold = false;
  bool synthetic_italic = false;
};

// Resolving injected font packs fails with a pack error, loading their
// faces with a font error.
using InjectedError = std::variant<fontpack::PackError, FontError>;
struct InjectedSubset;

class FontStore {
 public:
  FontStore() = default;

  // The faces the locale's font packs resolved to on disk, with the locale's
  // default face and fallbacks.
  static std::expected<FontStore, FontError> load_from_specs(std::span<const fontpack::FaceSpec> specs,
                                                             const formatter::LangPack& lang);
  // The faces of font packs handed over in memory; every pack the locale
  // uses must be among them.
  static std::expected<FontStore, InjectedError> load_from_injected(std::vector<fontpack::InjectedPack> packs,
                                                                    const formatter::LangPack& lang);
  // The same with the packs that were not handed over listed beside the
  // store; the default face is then required only when none is missing.
  static std::expected<InjectedSubset, InjectedError> load_from_injected_subset(
      std::vector<fontpack::InjectedPack> packs, const formatter::LangPack& lang);

  // Every face read once (a file named by several faces is read once), its
  // SHA-256 checked, its embedding permission checked unless attested, and
  // kept under its id; a repeated id keeps the first. The default face must
  // be among them when one is named.
  static std::expected<FontStore, FontError> load(std::vector<FaceSource> sources,
                                                  std::optional<std::string> default_id,
                                                  std::vector<std::string> fallback_ids);

  const FontFace* get(std::string_view id) const;
  std::span<const std::shared_ptr<const FontFace>> faces() const { return faces_; }

  // The locale's default face, else the first face; null in an empty store.
  const FontFace* default_face() const;
  // The locale's fallback face ids, as the locale names them.
  std::span<const std::string> fallback_ids() const { return fallback_ids_; }

  // The face for a family, weight and style: the family matched exactly
  // against the faces' families, then against face ids (a face id stands for
  // its own family, itself preferred). Within the family: the exact face;
  // else the regular weight of the same style, synthetic bold; else the same
  // weight upright, synthetic italic; else the regular upright face, else the
  // family's first face, with whatever is missing synthesised. An empty
  // family is the default face's family. Nothing when the family is unknown.
  std::optional<FaceMatch> match(std::string_view family, FontWeight weight, FontStyle style) const;

  // The chosen face, then the default face, then the locale's fallbacks,
  // without repeats and skipping ids that are not loaded.
  std::vector<const FontFace*> chain_for(const FontFace& chosen) const;
  // A chain as the layout tree names it: the primary id, then each fallback
  // id the store holds. Nothing when the primary id is unknown.
  std::optional<std::vector<const FontFace*>> chain_of(std::string_view font_id,
                                                       std::span<const std::string> fallback_ids) const;

 private:
  std::vector<std::shared_ptr<const FontFace>> faces_;
  std::optional<std::string> default_id_;
  std::vector<std::string> fallback_ids_;
};

struct InjectedSubset {
  FontStore store;
  std::vector<std::string> missing;  // pack ids, in the locale's order
};

// Whether an OS/2 fsType value lets a face be embedded in a document: not
// with the restricted-licence bit alone (of several permission bits the
// least restrictive holds), and not when only bitmaps may be embedded.
bool embedding_allowed(std::uint16_t fs_type);

}  // namespace vornask::text
