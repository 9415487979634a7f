// Which locale a request uses, and the locale pack made from the built-in
// data and an optional pack text.
#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "formatter/lang/lang.hpp"

namespace vornask::pipeline {

using formatter::LangPack;
using formatter::LangPackError;

inline constexpr std::string_view default_locale = "ja-JP";
inline constexpr std::array<std::string_view, 2> builtin_locales = {"ja-JP", "en-US"};
inline constexpr std::size_t max_id_bytes = 64;

// The built-in locales joined by ", ", as messages quote them.
std::string builtin_list_text();

// 1 to 64 bytes, each an ASCII letter or digit, '-' or '_'.
bool valid_locale_id(std::string_view id);

// The request's `lang`, else the template's `defaults.locale`, else "ja-JP";
// not validated here.
std::string resolve_locale_id(const std::optional<std::string>& requested,
                              const std::optional<std::string>& template_default);

struct LocaleError {
  struct NotBuiltIn {
    std::string id;
  };
  struct Pack {
    LangPackError error;
  };

  std::variant<NotBuiltIn, Pack> variant;

  std::string message() const;
};

// A built-in id gives the built-in pack with `content` merged over it; any
// other id needs `content` as a whole pack.
std::expected<LangPack, LocaleError> load_pack(std::string_view id, std::optional<std::string_view> content);

}  // namespace vornask::pipeline
