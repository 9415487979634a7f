// Pattern probes: a date or datetime pattern to preview, and the refusals
// of a probe request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "authoring/formats/settings.hpp"

namespace vornask::authoring::formats::pattern {

// At most this many probes are answered per catalog.
inline constexpr std::size_t max_probes = 16;
// A probe pattern holds at most this many characters.
inline constexpr std::size_t max_pattern_chars = 256;

// The field type a pattern is tried as.
struct ProbeType {
  enum Value : std::uint8_t { Date, Datetime };
  Value value = Date;

  // "date" and "datetime" exactly; every other name gives none.
  static std::optional<ProbeType> from_name(std::string_view name);
  FieldType field_type() const { return value == Date ? FieldType::date : FieldType::datetime; }

  friend bool operator==(const ProbeType&, const ProbeType&) = default;
};

struct PatternProbe {
  std::string pattern;
  ProbeType probe_type;

  friend bool operator==(const PatternProbe&, const PatternProbe&) = default;
};

// Raised by a caller that turns a request into probes.
struct ProbeError {
  enum class Kind : std::uint8_t { NoPatternForm, TooManyProbes };

  Kind kind = Kind::NoPatternForm;
  std::string type_name;    // NoPatternForm
  std::uint64_t count = 0;  // TooManyProbes: the probes requested

  std::string text() const;

  friend bool operator==(const ProbeError&, const ProbeError&) = default;
};

}  // namespace vornask::authoring::formats::pattern
