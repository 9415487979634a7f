// The Aozora Bunko plain-text notation that a character grid may opt into:
// readings after their base between 《 and 》, an explicit base start ｜,
// and notes between ［＃ and ］ that break the sheet, place a line or enlarge
// a run. Whatever cannot be read stays literal text and is reported.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "validate/aozora/warning.hpp"

namespace vornask::validate {

// Where a line stands: indented by n cells, aligned to the bottom raised by
// n cells (0: plain bottom alignment), or centred.
struct Placement {
  enum class Kind : std::uint8_t { Indent, Bottom, Center };
  Kind kind = Kind::Center;
  std::uint32_t n = 0;

  static Placement indent(std::uint32_t n) { return {Kind::Indent, n}; }
  static Placement bottom(std::uint32_t n) { return {Kind::Bottom, n}; }
  static Placement center() { return {Kind::Center, 0}; }

  friend bool operator==(const Placement&, const Placement&) = default;
};

// One output run, in text order.
struct RubySegment {
  std::optional<std::uint32_t> large;       // multiplier 2..99 of a large-writing note
  std::optional<Placement> placement;       // of the run's line when it was produced
  std::string text;                         // ends with the line feed that ended it, if any
  std::optional<std::string> reading;       // the run is then exactly the reading's base
  bool break_before = false;                // the first run after a page break

  friend bool operator==(const RubySegment&, const RubySegment&) = default;
};

struct RubyParse {
  std::vector<RubySegment> segments;
  std::vector<RubyWarning> warnings;

  friend bool operator==(const RubyParse&, const RubyParse&) = default;
};

// Never fails. Malformed UTF-8 reads as U+FFFD.
RubyParse parse_aozora_ruby(std::string_view text);

}  // namespace vornask::validate
