// Font pack ids: 1 to 64 bytes of ASCII letters, digits, "-" and "_", used
// unchanged as the name of the pack's directory.
#pragma once

#include <cstddef>
#include <string_view>

namespace vornask::formatter::lang::fonts::pack_id {

inline constexpr std::size_t max_length = 64;

bool valid_pack_id(std::string_view id);

}  // namespace vornask::formatter::lang::fonts::pack_id
