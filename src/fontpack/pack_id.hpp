// Font pack ids: 1 to 64 bytes of ASCII letters, digits, "-" and "_", used
// unchanged as the name of the pack's directory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/yaml/read.hpp"

namespace vornask::fontpack {

inline constexpr std::size_t max_length = 64;

bool valid_pack_id(std::string_view id);

// "font pack id `{}` is not a valid pack id (allowed: ...; 1-64 characters)"
std::string invalid_use_message(std::string_view id);

// The `uses` list of a locale's fonts block: texts, each a valid pack id.
platform::yaml::Result<std::vector<std::string>> read_uses(platform::yaml::Input in);

}  // namespace vornask::fontpack
