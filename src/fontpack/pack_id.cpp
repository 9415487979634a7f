/*
 * Decides what counts as a font pack id and applies that rule to each entry of a "uses" list, so
 * that a bad id fails the read with a message quoting it.
 */
#include "fontpack/pack_id.hpp"

#include <algorithm>

#include "diagnostics/echo.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::fontpack {

bool valid_pack_id(std::string_view id) {
  const auto allowed = [](char c) {
    // Explicit ranges keep the test independent of the C locale; with no dot or slash allowed, an
    // id cannot be ".." or a longer path.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  };
  return !id.empty() && id.size() <= max_length && std::ranges::all_of(id, allowed);
}

std::string invalid_use_message(std::string_view id) {
  return "font pack id `" + diagnostics::Echo::clipped_to(id, max_length).text() +
         "` is not a valid pack id (allowed: letters, digits, `-`, `_`; 1-" + std::to_string(max_length) +
         " characters)";
}

platform::yaml::Result<std::vector<std::string>> read_uses(platform::yaml::Input in) {
  namespace yaml = platform::yaml;
  constexpr auto checked_id = [](yaml::Input element) -> yaml::Result<std::string> {
    // A null entry is no id, although the stream would read it as "~" or "null".
    auto id = yaml::text_value(element);
    if (id && !valid_pack_id(*id)) {
      return yaml::fail(invalid_use_message(*id));
    }
    return id;
  };
  return yaml::list(checked_id)(in);
}

}  // namespace vornask::fontpack
