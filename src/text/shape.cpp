#include "text/shape.hpp"

#include <algorithm>

#include "platform/utf8/utf8.hpp"
#include "text/memo.hpp"
#include "text/shaping.hpp"

namespace vornask::text {

namespace {

// HarfBuzz's glyphs for one face and script run: from the face's words
// when the run is made of them and the face lets words stand apart, else
// shaped whole.
void raw_glyphs(Chain faces, std::string_view text, const detail::Segment& seg, bool spaced, bool reuse,
                detail::Shaper& shaper, std::vector<detail::RawGlyph>& out) {
  out.clear();
  const FontFace& face = *faces[seg.face];
  if (reuse && detail::plain_words(text, seg.begin, seg.end)) {
    if (detail::Words::Store* words = face.memo().words().store(face, seg.script, spaced)) {
      detail::Words::append(*words, face, text, seg.begin, seg.end, shaper, out);
      return;
    }
  }
  shaper.shape(faces, text, seg, HB_DIRECTION_LTR, spaced);
  shaper.append_raw(out);
}

std::vector<ShapedGlyph> shape_afresh(Chain faces, std::string_view text, double size, const ShapeOptions& options,
                                      bool reuse, detail::Shaper& shaper) {
  std::vector<ShapedGlyph> out;
  out.reserve(text.size());
  std::vector<detail::Segment> segments;
  detail::itemize(faces, text, segments);
  const bool spaced = options.letter_spacing != 0;
  std::vector<detail::RawGlyph> raw;
  raw.reserve(text.size());
  for (const detail::Segment& seg : segments) {
    raw_glyphs(faces, text, seg, spaced, reuse, shaper, raw);
    const std::span<const detail::RawGlyph> glyphs(raw);
    const double s = faces[seg.face]->scale(size);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      ShapedGlyph g;
      g.gid = glyphs[i].gid;
      g.face = seg.face;
      g.cluster_begin = glyphs[i].cluster;
      g.cluster_end = detail::cluster_end(glyphs, i, seg.end);
      g.advance = glyphs[i].x_advance * s;
      if (detail::ends_cluster(glyphs, i)) g.advance += options.letter_spacing;
      g.x_offset = glyphs[i].x_offset * s;
      g.y_offset = -glyphs[i].y_offset * s;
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
  return memo.keep(std::move(key), shape_afresh(faces, text, size, options, true, memo.shaper()));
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

std::vector<ShapedGlyph> detail::shape_whole(Chain faces, std::string_view text, double size,
                                             const ShapeOptions& options) {
  if (text.empty() || faces.empty()) return {};
  detail::Shaper shaper;
  return shape_afresh(faces, text, size, options, false, shaper);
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
