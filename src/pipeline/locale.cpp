/*
 * Picks a request's locale id and checks an id's form. The two steps are separate:
 * resolve_locale_id returns its choice unchecked, so valid_locale_id must run before the id
 * becomes part of a file name.
 */
#include "pipeline/locale.hpp"

namespace vornask::pipeline {

namespace {

bool id_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::string builtin_list_text() {
  std::string s;
  for (std::string_view id : builtin_locales) {
    if (!s.empty()) {
      s += ", ";
    }
    s += id;
  }
  return s;
}

bool valid_locale_id(std::string_view id) {
  if (id.empty() || id.size() > max_id_bytes) {
    return false;
  }
  for (char c : id) {
    if (!id_byte(c)) {
      return false;
    }
  }
  return true;
}

std::string resolve_locale_id(const std::optional<std::string>& requested,
                              const std::optional<std::string>& template_default) {
  // A present value wins even if it is malformed; there is no falling back to the template's.
  if (requested) {
    return *requested;
  }
  if (template_default) {
    return *template_default;
  }
  return std::string(default_locale);
}

}  // namespace vornask::pipeline
