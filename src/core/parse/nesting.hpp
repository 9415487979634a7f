// Template `items` lists may nest at most 32 deep.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/parse/error.hpp"
#include "core/parse/trail.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::core::parse::nesting {

// `depth` counts the `items` lists enclosing `value`; `keep` is how many
// trail steps an error path spells (it moves only at sequence elements).
error::Check walk(const platform::yaml::Node& value, Trail& trail, std::size_t keep, std::uint64_t depth);
error::Check template_(const platform::yaml::Node& value);

}  // namespace vornask::core::parse::nesting
