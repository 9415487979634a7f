/*
 * Turns type names into probe types and words the refusals of a probe request.
 */
#include "authoring/formats/pattern.hpp"

namespace vornask::authoring::formats::pattern {

std::optional<ProbeType> ProbeType::from_name(std::string_view name) {
  if (name == "date") return ProbeType{Date};
  if (name == "datetime") return ProbeType{Datetime};
  return std::nullopt;
}

std::string ProbeError::text() const {
  switch (kind) {
    case Kind::NoPatternForm: return "`" + type_name + "` has no pattern form; probe `date` or `datetime`";
    // A count of 20 reads "20 probes requested; at most 16 are answered".
    case Kind::TooManyProbes:
      return std::to_string(count) + " probes requested; at most " + std::to_string(max_probes) + " are answered";
  }
  return {};
}

}  // namespace vornask::authoring::formats::pattern
