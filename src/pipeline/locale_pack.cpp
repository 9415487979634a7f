// Making the locale pack of a request: built-in data, a pack file, or both.
#include <utility>

#include "pipeline/fs.hpp"
#include "pipeline/locale.hpp"
#include "platform/base/overloaded.hpp"
#include "diagnostics/echo.hpp"
#include "fontpack/pack_file.hpp"

namespace vornask::pipeline {

// The variant has two alternatives, so once NotBuiltIn is ruled out the plain get of Pack cannot
// throw.
std::string LocaleError::message() const {
  if (const auto* e = std::get_if<NotBuiltIn>(&variant)) {
    return "locale `" + e->id + "` is not a builtin and no pack content was provided";
  }
  return std::get<Pack>(variant).error.text();
}

std::expected<LangPack, LocaleError> load_pack(std::string_view id, std::optional<std::string_view> content) {
  // Two layers come back: the outer one is empty when the id is not built in, and the inner one
  // holds either the pack or the error met while making it. Hence the double dereference below.
  if (auto builtin = LangPack::builtin(id, content)) {
    if (!*builtin) {
      return std::unexpected(LocaleError{LocaleError::Pack{std::move(builtin->error())}});
    }
    return std::move(**builtin);
  }
  if (!content) {
    return std::unexpected(LocaleError{LocaleError::NotBuiltIn{std::string(id)}});
  }
  // For an id that is not built in, the content is the whole pack, with no built-in data beneath
  // it.
  auto pack = LangPack::from_yaml_str(*content);
  if (!pack) {
    return std::unexpected(LocaleError{LocaleError::Pack{std::move(pack.error())}});
  }
  return std::move(*pack);
}

namespace {

constexpr std::size_t id_echo_length = 64;

std::string joined(const Dirs& dirs) {
  std::string s;
  for (const auto& dir : dirs) {
    if (!s.empty()) {
      s += ", ";
    }
    s += dir.string();
  }
  return s;
}

}  // namespace

std::string FsPackError::message() const {
  return std::visit(platform::Overloaded{
                        [](const InvalidId& e) {
                          return "locale id `" + e.id +
                                 "` contains invalid characters (allowed: letters, digits, `-`, `_`)";
                        },
                        [](const ReadFailure& e) { return "failed to read " + e.path.string() + ": " + e.error; },
                        [](const NotFound& e) {
                          return "locale `" + e.id + "` not found: not a builtin locale (" + e.builtin +
                                 ") and no `" + e.id + ".yml` (lowercased) in the locale dirs (" + e.dirs + ")";
                        },
                        [](const Pack& e) { return e.error.text(); },
                    },
                    variant);
}

std::expected<LangPack, FsPackError> load_locale_pack(std::string_view id, const Dirs& dirs) {
  // find_locale_file checks the id too, but answers a bad one with no file, which would end as
  // NotFound or a built-in lookup. Checking here gives the clearer InvalidId, with the id clipped
  // for the message.
  if (!valid_locale_id(id)) {
    return std::unexpected(
        FsPackError{FsPackError::InvalidId{diagnostics::Echo::clipped_to(id, id_echo_length).text()}});
  }
  std::optional<std::string> text;
  // The first file found decides: if it cannot be read the load fails, and later directories are
  // not tried.
  if (auto file = find_locale_file(id, dirs)) {
    auto read = fontpack::read_pack_file(*file);
    if (!read) {
      return std::unexpected(FsPackError{FsPackError::ReadFailure{*file, std::move(read.error().text)}});
    }
    text = std::move(*read);
  }
  // No file is not yet an error, since a built-in id needs none: "en-US" loads from built-in data,
  // while "fr-FR" without a file comes back as NotBuiltIn. The content is passed as a view of
  // text, which outlives the call.
  auto pack = load_pack(id, text);
  if (!pack) {
    if (auto* failed = std::get_if<LocaleError::Pack>(&pack.error().variant)) {
      return std::unexpected(FsPackError{FsPackError::Pack{std::move(failed->error)}});
    }
    // What remains is NotBuiltIn, reported as NotFound with the built-in ids and the searched
    // directories, so the message shows where a pack could go.
    return std::unexpected(
        FsPackError{FsPackError::NotFound{std::string(id), builtin_list_text(), joined(dirs)}});
  }
  return std::move(*pack);
}

}  // namespace vornask::pipeline
