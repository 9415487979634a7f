#include "text/shape.hpp"

#include <algorithm>

#include "platform/utf8/utf8.hpp"
#include "text/memo.hpp"
#include "text/shaping.hpp"

namespace vornask::text {

namespace {

std::vector<ShapedGlyph> shape_afresh(Chain faces, std::string_view text, double size, const ShapeOptions& options,
                                      detail::Shaper& shaper) {
  std::vector<ShapedGlyph> out;
  out.reserve(text.size());
  std::vector<detail::Segment> segments;
  detail::itemize(faces, text, segments);
  const bool spaced = options.letter_spacing != 0;
  for (const detail::Segment& seg : segments) {
    shaper.shape(faces, text, seg, HB_DIRECTION_LTR, spaced);
    const auto infos = shaper.infos();
    const auto pos = shaper.positions();
    const double s = faces[seg.face]->scale(size);
    for (std::size_t i = 0; i < infos.size(); ++i) {
      ShapedGlyph g;
      g.gid = infos[i].codepoint;
      g.face = seg.face;
      g.cluster_begin = infos[i].cluster;
      g.cluster_end = detail::cluster_end(infos, i, seg.end);
      g.advance = pos[i].x_advance * s;
      if (detail::ends_cluster(infos, i)) g.advance += options.letter_spacing;
      g.x_offset = pos[i].x_offset * s;
      g.y_offset = -pos[i].y_offset * s;
      out.push_back(g);
    }
  }
  const double half = size / 2;
  detail::spacing_trim(
      std::span<const ShapedGlyph>(out), text, size, options.letter_spacing, options.spacing_trim,
      options.line_start, [](std::size_t) { return true; },
      [&](std::size_t i, bool leading) {
        out[i].advance -= half;
        if (leading) out[i].x_offset -= half;
      });
  double pen = 0;
  for (ShapedGlyph& g : out) {
    g.pen_x = pen;
    pen += g.advance;
  }
  out.shrink_to_fit();  // kept by the memo
  return out;
}

// The glyphs of a non-empty run, shaped once per call.
const std::vector<ShapedGlyph>& remembered(Chain faces, std::string_view text, double size,
                                           const ShapeOptions& options) {
  detail::Memo& memo = faces[0]->memo();
  std::string key = detail::Memo::key(faces, text, size, options);
  if (const auto* kept = memo.find(key)) return *kept;
  return memo.keep(std::move(key), shape_afresh(faces, text, size, options, memo.shaper()));
}

}  // namespace

std::vector<ShapedGlyph> shape_run(Chain faces, std::string_view text, double size, const ShapeOptions& options) {
  if (text.empty() || faces.empty()) return {};
  return remembered(faces, text, size, options);
}

double run_width(Chain faces, std::string_view text, double size, const ShapeOptions& options) {
  if (text.empty() || faces.empty()) return 0;
  double w = 0;
  for (const ShapedGlyph& g : remembered(faces, text, size, options)) w += g.advance;
  return w;
}

std::vector<char32_t> missing_chars(Chain faces, std::string_view text) {
  std::vector<char32_t> missing;
  for (std::size_t i = 0; i < text.size();) {
    const auto d = platform::utf8::decode_at(text, i);
    i += d.len;
    if (detail::is_ignorable(d.cp)) continue;
    bool covered = false;
    for (const FontFace* f : faces) {
      if (f->covers(d.cp)) {
        covered = true;
        break;
      }
    }
    if (!covered && std::find(missing.begin(), missing.end(), d.cp) == missing.end()) missing.push_back(d.cp);
  }
  return missing;
}

}  // namespace vornask::text
