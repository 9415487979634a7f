// JSON params read straight into the value tree, for texts on which the YAML
// reader and the direct read are sure to agree. The YAML reader stays the
// one authority: any text with something it might read otherwise (tabs
// between tokens, a key whose colon is on another line or far away,
// characters it refuses or folds, escapes it may not know, deep nesting,
// repeated keys, anything not strict JSON) is left to it, so results and
// refusals stay exactly what it gives.
#pragma once

#include <optional>
#include <string_view>

#include "parse/params.hpp"

namespace vornask::parse {

// The params value of an object or array JSON text, or nothing when the
// text must go through the YAML reader.
std::optional<Value> read_direct_json(std::string_view text);

}  // namespace vornask::parse
