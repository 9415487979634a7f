// The markers of a generated table in its page, and writing a rendered
// table between them.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace vornask::authoring::reference::tables::splice {

inline constexpr std::string_view start_prefix = "<!-- rf:table:start ";
inline constexpr std::string_view end_marker = "<!-- rf:table:end -->";

// Why a rendered table could not be written into its page.
struct SpliceError {
  enum class Kind : std::uint8_t { MissingStart, MissingEnd, DuplicateStart, MarkerInTable };

  Kind kind = Kind::MissingStart;
  std::string id;
  std::uint64_t count = 0;  // DuplicateStart: the start markers found

  std::string text() const;

  friend bool operator==(const SpliceError&, const SpliceError&) = default;
};

// The full start marker of a table id, telling the page's reader how the
// table is regenerated.
std::string start_marker(std::string_view id);

// The page with `table` between the id's start marker and the next end
// marker; the rest of the page is kept byte for byte.
std::expected<std::string, SpliceError> splice(std::string_view page, std::string_view id, std::string_view table);

}  // namespace vornask::authoring::reference::tables::splice
