// The document's title, description, keywords, language and authors, taken
// from the template's `document` section with their checks and fallbacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "diagnostics/diagnostic.hpp"

namespace vornask::layout {

inline constexpr std::string_view default_document_title = "Vornask Document";
inline constexpr std::size_t max_meta_text_bytes = 2048;
inline constexpr std::size_t max_meta_language_bytes = 64;
inline constexpr std::size_t max_meta_list_entries = 64;

// Why a metadata value is not written.
struct MetaReject {
  enum class Kind : std::uint8_t { too_long, control_chars, not_a_language_tag };
  Kind kind{};
  std::size_t cap = 0;  // for too_long

  friend bool operator==(const MetaReject&, const MetaReject&) = default;

  // The rejection's diagnostic, without its `key` argument.
  diagnostics::Diagnostic diagnostic() const;
};

// The trimmed text, or why it is refused.
using MetaCheck = std::variant<std::string, MetaReject>;

// Trimmed; at most 2048 bytes; no control characters.
MetaCheck check_meta_text(std::string_view text);
// Trimmed; at most 64 bytes; only A-Z, a-z, 0-9 and "-".
MetaCheck check_meta_language(std::string_view text);

}  // namespace vornask::layout
