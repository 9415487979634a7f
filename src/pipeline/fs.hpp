// The directories searched for font packs and locale packs, and the locale
// pack file found in them. Directories come from the request, one
// environment variable per kind and a relative default, in that order.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pipeline/locale.hpp"

namespace vornask::pipeline {

using Dirs = std::vector<std::filesystem::path>;

inline constexpr const char* font_dir_variable = "VORNASK_FONT_DIR";
inline constexpr const char* locale_dir_variable = "VORNASK_LOCALE_DIR";
inline constexpr std::string_view default_font_dir = "packs/fonts";
inline constexpr std::string_view default_locale_dir = "packs/locale";

// The explicit directories in order, then the variable's value when it is
// set and valid UTF-8 (an empty value is the working directory), then the
// default, which is therefore always searched, last.
Dirs search_dirs(const Dirs& explicit_dirs, const char* variable, std::string_view default_dir);
Dirs resolve_font_dirs(const Dirs& explicit_dirs);
Dirs resolve_locale_dir(const Dirs& explicit_dirs);

// One font directory: the given one, else the variable's value, else the
// default.
std::filesystem::path primary_font_dir(const std::optional<std::filesystem::path>& explicit_dir);

// The first directory holding a regular file named after the id in lower
// case with ".yml". An invalid id never becomes a path: it finds nothing.
std::optional<std::filesystem::path> find_locale_file(std::string_view id, const Dirs& dirs);

struct FsPackError {
  struct InvalidId {
    std::string id;  // cleaned, clipped to 64 characters with the mark
  };
  struct ReadFailure {
    std::filesystem::path path;
    std::string error;
  };
  struct NotFound {
    std::string id;
    std::string builtin;
    std::string dirs;
  };
  struct Pack {
    LangPackError error;
  };

  std::variant<InvalidId, ReadFailure, NotFound, Pack> variant;

  std::string message() const;
};

// The locale pack for `id`: the id checked before it touches a path, its
// file looked for in `dirs` and read under the pack cap, then built-in data
// and file text combined.
std::expected<LangPack, FsPackError> load_locale_pack(std::string_view id, const Dirs& dirs);

}  // namespace vornask::pipeline
