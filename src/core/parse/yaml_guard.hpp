// Refusal of NaN and infinite numbers anywhere in an input, keys included.
#pragma once

#include "core/parse/error.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::core::yaml_guard {

bool has_non_finite(const platform::yaml::Node& value);
error::Check ensure_finite(const platform::yaml::Node& value, error::What what);

}  // namespace vornask::core::yaml_guard
