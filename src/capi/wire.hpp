// The compact JSON the boundary hands out beside the payloads: the error
// record, and how the texts in its messages are clipped and quoted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vornask::capi {

inline constexpr std::size_t message_clip = 400;

// Control and bidirectional-format characters dropped, at most 400
// characters kept, no mark added.
std::string clip(std::string_view text);

// {"kind":…,"message":…,"step":…} with the message clipped.
std::string error_record(std::string_view kind, std::string_view message, std::string_view step);

}  // namespace vornask::capi
