// What the Aozora reader could not act on. The caller reports a fixed kind
// as `ruby_markup_invalid` with `detail(kind)` and an ignored note as
// `aozora_note_ignored` with the note's text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace vornask::validate {

enum class RubyWarningKind : std::uint8_t {
  UnclosedReading,
  EmptyReading,
  MissingBase,
  ReadingTooLong,
  DanglingBar,
  UnterminatedNote,
  UnsupportedNote,  // kept for the caller's table; the reader reports unknown notes with their text
  LargeTargetMissing,
  LargeFactorTooSmall,
  PlacementNotAtLineStart,
  SecondPlacement,
  ZeroPlacement,
};

// A well-formed note of none of the recognised forms: its text between ［＃
// and ］.
struct IgnoredNote {
  std::string note;
  friend bool operator==(const IgnoredNote&, const IgnoredNote&) = default;
};

struct RubyWarning {
  std::variant<RubyWarningKind, IgnoredNote> value;
  friend bool operator==(const RubyWarning&, const RubyWarning&) = default;
};

// The sentence a fixed kind is reported with.
std::string_view detail(RubyWarningKind kind);

}  // namespace vornask::validate
