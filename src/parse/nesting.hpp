// Template `items` lists may nest at most 32 deep.
#pragma once

#include <cstddef>
#include <cstdint>

#include "parse/error.hpp"
#include "parse/trail.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::parse {

// `depth` counts the `items` lists enclosing `value`; `keep` is how many
// trail steps an error path spells (it moves only at sequence elements).
Check walk_nesting(const platform::yaml::Node& value, Trail& trail, std::size_t keep, std::uint64_t depth);
Check check_template_nesting(const platform::yaml::Node& value);

}  // namespace vornask::parse
