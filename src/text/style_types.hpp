// The style values that fonts, shaping and line breaking read.
#pragma once

#include "core/style/enums.hpp"
#include "core/style/writing.hpp"

namespace vornask::text {

using core::style::enums::FontStyle;
using core::style::enums::FontWeight;
using core::style::enums::HangingPunctuation;
using core::style::enums::LineBreak;
using core::style::enums::TextSpacingTrim;
using core::style::writing::TextCombine;
using core::style::writing::TextOrientation;

}  // namespace vornask::text
