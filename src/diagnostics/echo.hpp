// User text quoted in messages is cleaned of control and bidirectional-format
// characters and clipped, so a message never reorders around it or grows
// without bound. Lengths count Unicode scalar values; malformed UTF-8 reads
// as U+FFFD, one per malformed sequence.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace vornask::diagnostics {

// Whether the echo rules drop this character wherever it stands: C0 and C1
// controls, DEL, bidirectional embeddings, overrides, isolates and marks.
bool is_dropped(char32_t c);

// The first `n` kept characters of `text`, dropped ones left out.
std::string sanitize(std::string_view text, std::size_t n);

// `sanitize`, followed by "…" when more kept characters follow the first `n`.
std::string sanitize_marked(std::string_view text, std::size_t n);

// A cleaned and clipped copy of a text; it is displayed exactly as held.
class Echo {
 public:
  static constexpr std::size_t default_length = 200;
  static constexpr std::size_t inline_length = 80;

  static Echo new_(std::string_view text) { return Echo(text); }
  // For a value quoted inline in a sentence.
  static Echo inline_(std::string_view text) { return clipped_to(text, inline_length); }
  static Echo clipped_to(std::string_view text, std::size_t n);

  // Conversions clip to `default_length` characters.
  Echo(std::string_view text);
  Echo(const char* text) : Echo(std::string_view(text)) {}
  Echo(const std::string& text) : Echo(std::string_view(text)) {}
  // A path's bytes are shown with U+FFFD where they are not valid UTF-8.
  Echo(const std::filesystem::path& path) : Echo(std::string_view(path.native())) {}

  const std::string& text() const { return text_; }

  friend bool operator==(const Echo&, const Echo&) = default;

 private:
  struct Cleaned {};
  Echo(Cleaned, std::string text) : text_(std::move(text)) {}

  std::string text_;
};

std::ostream& operator<<(std::ostream& os, const Echo& e);

}  // namespace vornask::diagnostics
