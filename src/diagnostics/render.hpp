// Filling `{name}` placeholders of a message template.
#pragma once

#include <string>
#include <string_view>

#include "diagnostics/arg.hpp"

namespace vornask::diagnostics {

// Each `{name}` whose name is in `args` becomes the rendered value; unknown
// or unclosed placeholders stay as written. There is no brace escape, and
// inserted values are never scanned again.
std::string render(std::string_view tmpl, const Args& args);

}  // namespace vornask::diagnostics
