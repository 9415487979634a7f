// Structural equality of JSON values, the one enum members, labels and
// `equals` literals are matched with.
#pragma once

#include "platform/json/json.hpp"

namespace vornask::platform::json {

// Same kind and same value: texts byte for byte, arrays element by element,
// objects with the same keys and equal values. Whole numbers compare by value
// whichever integer width holds them; a float never equals an integer (1 is
// not 1.0).
bool equal(const Value& a, const Value& b);

}  // namespace vornask::platform::json
