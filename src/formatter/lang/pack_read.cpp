/*
 * Produces a LangPack from pack text, a file or a built-in pack, with the same reader, lang_pack,
 * at the end of each path. Plain text goes straight through it, while an overlay is first merged
 * with the built-in text as a tree. Failures come back as LangPackError values, and text size is
 * checked before parsing.
 */
#include "formatter/lang/builtin.hpp"
#include "formatter/lang/lang.hpp"
#include "formatter/lang/merge.hpp"
#include "fontpack/pack_file.hpp"
#include "formatter/lang/readers.hpp"
#include "platform/base/ascii.hpp"

namespace vornask::formatter {

namespace {

namespace yaml = platform::yaml;

// The returned spelling is the key for builtin_yaml, so "JA" and "ja-jp" both lead to "ja-JP".
std::optional<std::string_view> canonical_builtin_id(std::string_view id) {
  if (platform::ascii::iequals(id, "ja") || platform::ascii::iequals(id, "ja-JP")) {
    return "ja-JP";
  }
  if (platform::ascii::iequals(id, "en") || platform::ascii::iequals(id, "en-US")) {
    return "en-US";
  }
  return std::nullopt;
}

std::expected<LangPack, LangPackError> parse_failure(const yaml::Error& error) {
  return std::unexpected(LangPackError::parse(error.text()));
}

// The built-in text with the overlay merged over it, read as one value.
std::expected<LangPack, LangPackError> merged(std::string_view base_text, std::string_view overlay_text) {
  if (overlay_text.size() > fontpack::pack_input_cap) {
    return std::unexpected(LangPackError::too_large(overlay_text.size()));
  }
  auto base = yaml::parse(base_text);
  if (!base) {
    return parse_failure(base.error());
  }
  auto overlay = yaml::parse(overlay_text);
  if (!overlay) {
    return parse_failure(overlay.error());
  }
  // The merged value borrows nodes from base and overlay, so both stay in scope until to_yaml is
  // done.
  MergeValue value(base->root());
  deep_merge(value, overlay->root());
  // The merge result is not a document node, so it is written out and parsed again to get a root
  // for read_tree.
  auto doc = yaml::parse(value.to_yaml());
  if (!doc) {
    return parse_failure(doc.error());
  }
  auto pack = yaml::read_tree(doc->root(), lang_pack);
  if (!pack) {
    return parse_failure(pack.error());
  }
  return std::move(*pack);
}

}  // namespace

std::expected<LangPack, LangPackError> LangPack::from_yaml_str(std::string_view text) {
  if (text.size() > fontpack::pack_input_cap) {
    return std::unexpected(LangPackError::too_large(text.size()));
  }
  auto pack = yaml::from_text(text, lang_pack);
  if (!pack) {
    return parse_failure(pack.error());
  }
  return std::move(*pack);
}

std::optional<std::expected<LangPack, LangPackError>> LangPack::builtin(std::string_view id,
                                                                        std::optional<std::string_view> overlay) {
  const auto canonical = canonical_builtin_id(id);
  if (!canonical) {
    return std::nullopt;
  }
  // The result is used as present, so each id canonical_builtin_id can return needs a built-in
  // text.
  const std::string_view text = *builtin_yaml(*canonical);
  if (!overlay) {
    return from_yaml_str(text);
  }
  return merged(text, *overlay);
}

std::expected<LangPack, LangPackError> LangPack::load(const std::filesystem::path& path) {
  auto text = fontpack::read_pack_file(path);
  if (!text) {
    return std::unexpected(LangPackError::read(path.native(), text.error().text));
  }
  // The text passes the size check in from_yaml_str as well, which reports Parse or TooLarge
  // rather than Read.
  return from_yaml_str(*text);
}

}  // namespace vornask::formatter
