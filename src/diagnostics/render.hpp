// Filling `{name}` placeholders of a message template.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "diagnostics/arg.hpp"

namespace vornask::diagnostics {

// Each `{name}` whose name is in `args` becomes the rendered value; unknown
// or unclosed placeholders stay as written. There is no brace escape, and
// inserted values are never scanned again.
std::string render(std::string_view tmpl, const Args& args);

// The same with texts inserted as given (already echoed by the caller), for
// messages that quote a catalogue template outside a diagnostic.
using NamedText = std::pair<std::string_view, std::string_view>;
std::string render(std::string_view tmpl, std::initializer_list<NamedText> texts);

}  // namespace vornask::diagnostics
