/*
 * Builds the ordered directory lists for font and locale packs and finds a locale's file in such a
 * list. Earlier directories win, so a request's own directory hides the same file in the
 * environment's or the default one.
 */
#include "pipeline/fs.hpp"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/base/ascii.hpp"
#include "platform/utf8/utf8.hpp"

namespace vornask::pipeline {

namespace {

// The variable's value when it is set and valid UTF-8.
std::optional<std::string> variable_value(const char* variable) {
  const char* value = std::getenv(variable);
  // The null test must come first, since an unset variable gives no text to check. A value that is
  // not UTF-8 counts as unset and raises no error.
  if (value == nullptr || !platform::utf8::is_valid(value)) {
    return std::nullopt;
  }
  return std::string(value);
}

}  // namespace

Dirs search_dirs(const Dirs& explicit_dirs, const char* variable, std::string_view default_dir) {
  Dirs dirs = explicit_dirs;
  if (auto value = variable_value(variable)) {
    dirs.emplace_back(std::move(*value));
  }
  dirs.emplace_back(default_dir);
  return dirs;
}

Dirs resolve_font_dirs(const Dirs& explicit_dirs) {
  return search_dirs(explicit_dirs, font_dir_variable, default_font_dir);
}

Dirs resolve_locale_dir(const Dirs& explicit_dirs) {
  return search_dirs(explicit_dirs, locale_dir_variable, default_locale_dir);
}

std::filesystem::path primary_font_dir(const std::optional<std::filesystem::path>& explicit_dir) {
  if (explicit_dir) {
    return *explicit_dir;
  }
  if (auto value = variable_value(font_dir_variable)) {
    return std::filesystem::path(std::move(*value));
  }
  return std::filesystem::path(default_font_dir);
}

std::optional<std::filesystem::path> find_locale_file(std::string_view id, const Dirs& dirs) {
  // Accepted ids hold no dot or path separator, so the joined name cannot leave the directory.
  if (!valid_locale_id(id)) {
    return std::nullopt;
  }
  // "ja-JP" looks for "ja-jp.yml".
  const std::string name = platform::ascii::to_lower(id) + ".yml";
  for (const auto& dir : dirs) {
    std::filesystem::path candidate = dir / name;
    std::error_code ec;
    // With an error code, a missing or unreadable directory is passed over instead of throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace vornask::pipeline
