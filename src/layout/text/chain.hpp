// The faces a style's text is set in.
#pragma once

#include <string>
#include <vector>

#include "text/font.hpp"
#include "text/linebreak.hpp"

namespace vornask::layout {

// The face chosen for a style's family, weight and style, then the default
// face and the locale's fallbacks, without repeats. Empty only when the
// request has no faces at all.
struct ResolvedChain {
  std::vector<std::string> ids{};
  std::vector<const vornask::text::FontFace*> faces{};
  bool synthetic_bold = false, synthetic_italic = false;

  const vornask::text::FontFace* primary() const { return faces.empty() ? nullptr : faces.front(); }
  vornask::text::Chain chain() const { return faces; }
};

// A table cell's text as its row measured it: the chain resolved for its
// style and the lines broken for the cell's content width.
struct MeasuredText {
  ResolvedChain chain{};
  std::vector<vornask::text::WrappedLine> lines{};
};

}  // namespace vornask::layout
