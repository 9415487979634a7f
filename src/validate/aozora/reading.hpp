// Readings after 《 and the base text they annotate.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "validate/aozora/warning.hpp"

namespace vornask::validate {

// Longest accepted reading, in characters.
inline constexpr std::size_t max_reading = 64;

struct Reading {
  std::u32string text;
  bool closed = false;
};

// The characters from `pos` up to the first 》, which is consumed; without
// one, everything to the end, not closed. `pos` moves past what was read.
Reading take_reading(std::u32string_view text, std::size_t& pos);

// Whether a reading can be drawn over its base, and if not why.
std::optional<RubyWarningKind> check_reading(bool closed, bool base_non_empty, std::u32string_view reading);

// The explicit base when one is being collected (collection then stops);
// otherwise the trailing run of kanji-like characters of `pending`, or its
// last character, cut off `pending`.
std::u32string take_base(std::u32string& pending, std::optional<std::u32string>& explicit_base);

}  // namespace vornask::validate
