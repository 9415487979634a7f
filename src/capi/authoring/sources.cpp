/*
 * Answers every request with no value at all, which is not the same as an empty list of
 * diagnostics.
 */
#include "capi/authoring/sources.hpp"

namespace vornask::authoring::sources {

std::optional<diagnostics::Diagnostics> validate_strings(const std::optional<std::string>&, std::string_view,
                                                         const std::optional<std::string>&) {
  return std::nullopt;
}

}  // namespace vornask::authoring::sources
