// Answering one pattern probe: the exemplar instant rendered with the
// pattern written in place as the type's default format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "authoring/formats/pattern.hpp"
#include "authoring/formats/settings.hpp"
#include "formatter/lang/lang.hpp"

namespace vornask::authoring::formats {

enum class ProbeOutcome : std::uint8_t { PatternTooLong, Skipped, Answered };

struct ProbeResult {
  std::string text;                    // empty when not answered
  std::optional<std::string> warning;  // the formatter's warning text
  ProbeOutcome outcome = ProbeOutcome::Answered;

  friend bool operator==(const ProbeResult&, const ProbeResult&) = default;
};

namespace probe {

// The answer to the probe at `index` (from 0): beyond the sixteenth it is
// skipped, a pattern over 256 characters is not tried.
ProbeResult run(std::size_t index, const pattern::PatternProbe& probe, const formatter::LangPack& pack,
                const FormatSettings& settings);

}  // namespace probe
}  // namespace vornask::authoring::formats
