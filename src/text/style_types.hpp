// The style values that fonts, shaping and line breaking read.
#pragma once

#include "style/enums.hpp"
#include "style/writing.hpp"

namespace vornask::text {

using style::FontStyle;
using style::FontWeight;
using style::HangingPunctuation;
using style::LineBreak;
using style::TextSpacingTrim;
using style::TextCombine;
using style::TextOrientation;

}  // namespace vornask::text
