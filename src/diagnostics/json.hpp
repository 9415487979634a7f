// The diagnostics JSON that hosts receive: {"items":[...]}, compact, keys in
// byte order.
#pragma once

#include <string>

#include "diagnostics/diagnostic.hpp"
#include "platform/json/json.hpp"

namespace vornask::diagnostics {

// One item: "args" (when any), "category", "code", "message", "origin" and
// "path" (when set), "severity".
platform::json::Value to_json_value(const Diagnostic& d);
// The whole list as {"items":[...]}.
platform::json::Value to_json_value(const Diagnostics& list);
std::string to_json(const Diagnostics& list);

}  // namespace vornask::diagnostics
