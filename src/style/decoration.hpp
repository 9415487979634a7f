// Reading a text decoration: one value can name both lines, so it has a
// small word grammar instead of a keyword list.
#pragma once

#include "style/enums.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::style {

// A text (on the stream any scalar's text, tags ignored; elsewhere a string
// only) through TextDecoration::parse.
platform::yaml::Result<TextDecoration> read_text_decoration(platform::yaml::Input in);

}  // namespace vornask::style
