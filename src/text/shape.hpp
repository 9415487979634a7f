// Horizontal shaping of one run over a face chain.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "text/font.hpp"
#include "text/style_types.hpp"

namespace vornask::text {

struct ShapeOptions {
  double letter_spacing = 0;
  std::optional<TextCombine> text_combine{};  // vertical columns only
  TextSpacingTrim spacing_trim = TextSpacingTrim::space_all;
  bool line_start = false;
};

// Points; the cluster is a byte range of the run text.
struct ShapedGlyph {
  std::uint32_t gid = 0;
  std::uint32_t face = 0;  // index into the chain
  std::uint32_t cluster_begin = 0;
  std::uint32_t cluster_end = 0;
  double pen_x = 0;    // sum of the advances before this glyph
  double advance = 0;  // letter spacing included
  double x_offset = 0;
  double y_offset = 0;  // positive downwards

  friend bool operator==(const ShapedGlyph&, const ShapedGlyph&) = default;
};

// Each grapheme cluster goes to the first face of the chain that covers it
// (a cluster no face covers is set in the first face, as its .notdef);
// each face and script run is shaped left to right with kerning and
// ligatures (ligatures off under letter spacing). Letter spacing follows
// every cluster; spacing trim removes the blank halves of adjacent
// fullwidth brackets and stops. Nothing of the process locale is read.
std::vector<ShapedGlyph> shape_run(Chain faces, std::string_view text, double size, const ShapeOptions& options);

// The sum of the advances of `shape_run`.
double run_width(Chain faces, std::string_view text, double size, const ShapeOptions& options);

// The characters of the text that no face of the chain covers, each once, in
// text order; default-ignorable characters and controls do not count.
std::vector<char32_t> missing_chars(Chain faces, std::string_view text);

namespace detail {
// `shape_run` with every face and script run shaped whole by HarfBuzz,
// remembering nothing and reusing no word: what the reuse must give.
std::vector<ShapedGlyph> shape_whole(Chain faces, std::string_view text, double size, const ShapeOptions& options);
}  // namespace detail

}  // namespace vornask::text
