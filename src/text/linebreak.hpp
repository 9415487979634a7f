// Breaking styled spans into lines of a given width (or columns of a given
// length), with kinsoku, emergency breaks and hanging punctuation.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "text/font.hpp"
#include "text/style_types.hpp"

namespace vornask::text {

struct WrapSpan {
  std::string_view text{};
  Chain faces{};
  double font_size = 10;
  double letter_spacing = 0;
  std::optional<TextCombine> combine{};  // vertical text only
};

struct WrapOptions {
  LineBreak mode = LineBreak::normal;
  TextSpacingTrim trim = TextSpacingTrim::space_all;
  bool vertical = false;  // measure along a column with `arrange_vertical`
  TextOrientation orientation = TextOrientation::mixed;
};

// The part of one span on a line: a byte range of that span's text.
struct WrapPiece {
  std::uint32_t span = 0;  // index into the spans
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  double x = 0;  // from the line start
  double width = 0;
};

struct WrappedLine {
  // Without the spaces before a soft break and without the line break
  // characters; empty for an empty line.
  std::vector<WrapPiece> pieces{};
  double width = 0;  // every piece, a hung character included
  double hang = 0;   // the hung character's advance, left out of alignment
  bool hard_break = false;  // ended by a line break character
};

// Break opportunities come from ICU's Japanese line rules of the mode (the
// same kinsoku for every document language; Thai by ICU's dictionary), or
// every grapheme boundary under `anywhere`. Line break characters always
// end a line. A line takes the most text that fits; spaces before a soft
// break are not counted. When nothing fits, the line is cut at the last
// grapheme that fits, and takes at least one. With hanging punctuation, a
// comma or full stop that would otherwise go to the next line stays and
// hangs past the end (`allow_end`), and under `force_end` one that ends a
// line is left out of its alignment width too. Every line's pieces are
// shaped again as the renderers shape them, and a line they make too wide
// takes one break opportunity fewer. Empty spans give no lines.
std::vector<WrappedLine> wrap_spans_hung(std::span<const WrapSpan> spans, double width,
                                         HangingPunctuation hanging, const WrapOptions& options = {});

}  // namespace vornask::text
