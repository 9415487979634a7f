// The fixed values every catalog renders, one list per field type.
#pragma once

#include <string_view>
#include <vector>

#include "authoring/formats/settings.hpp"
#include "platform/json/json.hpp"

namespace vornask::authoring::formats::exemplar {

// The instant dates and date-times are shown at.
inline constexpr std::string_view instant = "2026-11-03T14:05:00+09:00";
// The same day at another time, to tell whether a variant shows the time.
inline constexpr std::string_view other_time = "2026-11-03T09:38:47+09:00";
inline constexpr double number = 12345678.9;
inline constexpr double money = 1234567.89;

// Empty for string, boolean and image.
std::vector<platform::json::Value> values(FieldType type);

}  // namespace vornask::authoring::formats::exemplar
