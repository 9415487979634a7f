// Refusal of NaN and infinite numbers anywhere in an input, keys included.
#pragma once

#include "parse/error.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::parse {

bool has_non_finite(const platform::yaml::Node& value);
Check ensure_finite(const platform::yaml::Node& value, What what);

}  // namespace vornask::parse
