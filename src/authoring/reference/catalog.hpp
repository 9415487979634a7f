// The reference catalog: the JSON Schema of the template and definitions
// formats, key by key, built into the library from catalog.json (two-space
// indentation, keys in byte order, a final line feed). The tables audit, the
// vocabulary and the annotation audit read it.
#pragma once

#include <string_view>

#include "authoring/reference/json_text.hpp"

namespace vornask::authoring::reference {

// The committed catalog, byte for byte.
extern const std::string_view REFERENCE_CATALOG;

// The catalog parsed anew on every call; nothing is kept. A catalog that is
// not JSON is a fault of the build (std::logic_error), never of an input.
json::Value parsed_catalog();

}  // namespace vornask::authoring::reference
