#include "text/shape.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "text/memo.hpp"
#include "text/shaping.hpp"

namespace vornask::text {

namespace {

// Whether the face and script runs of the text (left in
// `scratch.segments`) can all be built from words.
bool from_words(Chain faces, std::string_view text, const ShapeOptions& options, detail::Memo::Scratch& scratch) {
  detail::itemize(faces, text, scratch.segments);
  const bool spaced = options.letter_spacing != 0;
  for (const detail::Segment& seg : scratch.segments) {
    const FontFace& face = *faces[seg.face];
    if (!(seg.plain || detail::plain_words(text, seg.begin, seg.end)) ||
        face.memo().words().store(face, seg.script, spaced) == nullptr) {
      return false;
    }
  }
  return true;
}

// Appends a face and script run's glyphs in points, the letter spacing
// after each cluster: from the face's words when the run is made of them and
// the face lets words stand apart, else shaped whole.
void append_segment(Chain faces, std::string_view text, const detail::Segment& seg, double size,
                    const ShapeOptions& options, bool reuse, detail::Shaper& shaper, detail::Memo::Scratch& scratch) {
  std::vector<ShapedGlyph>& out = scratch.glyphs;
  const FontFace& face = *faces[seg.face];
  const double s = face.scale(size);
  const double spacing = options.letter_spacing;
  const bool spaced = spacing != 0;
  if (reuse && (seg.plain || detail::plain_words(text, seg.begin, seg.end))) {
    if (detail::Words::Store* words = face.memo().words().store(face, seg.script, spaced)) {
      const std::size_t mark = out.size();
      const auto convert = [&](std::uint32_t at, std::span<const detail::Words::Glyph> glyphs) {
        for (std::size_t k = 0; k < glyphs.size(); ++k) {
          const detail::Words::Glyph& w = glyphs[k];
          // Written in place: a glyph built aside and copied in stalls on
          // reading back the fields just stored.
          ShapedGlyph& g = out.emplace_back();
          g.gid = w.gid;
          g.face = seg.face;
          g.cluster_begin = at + w.cluster;
          g.cluster_end = at + w.cluster_end;
          g.advance = w.x_advance * s;
          if (k + 1 == glyphs.size() || glyphs[k + 1].cluster != w.cluster) g.advance += spacing;
          g.x_offset = w.x_offset * s;
          g.y_offset = -w.y_offset * s;
        }
      };
      if (detail::Words::each_piece(*words, face, text, seg.begin, seg.end, shaper, convert)) return;
      out.resize(mark);
    }
  }
  shaper.shape(faces, text, seg, HB_DIRECTION_LTR, spaced);
  scratch.raw.clear();
  shaper.append_raw(scratch.raw);
  const std::span<const detail::RawGlyph> glyphs(scratch.raw);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    ShapedGlyph& g = out.emplace_back();
    g.gid = glyphs[i].gid;
    g.face = seg.face;
    g.cluster_begin = glyphs[i].cluster;
    g.cluster_end = detail::cluster_end(glyphs, i, seg.end);
    g.advance = glyphs[i].x_advance * s;
    if (detail::ends_cluster(glyphs, i)) g.advance += spacing;
    g.x_offset = glyphs[i].x_offset * s;
    g.y_offset = -glyphs[i].y_offset * s;
  }
}

// The glyphs of a run itemized into `scratch.segments`, in `scratch.glyphs`.
void shape_afresh(Chain faces, std::string_view text, double size, const ShapeOptions& options, bool reuse,
                  detail::Shaper& shaper, detail::Memo::Scratch& scratch) {
  std::vector<ShapedGlyph>& out = scratch.glyphs;
  out.clear();
  for (const detail::Segment& seg : scratch.segments) {
    append_segment(faces, text, seg, size, options, reuse, shaper, scratch);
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
}

// The glyphs of a non-empty run, valid until the next run shaped with the
// same first face. A run built from words is built again each time: finding
// its words costs about what finding the run would, without the copy and
// the memory of keeping it. Other runs are shaped once per call.
std::span<const ShapedGlyph> glyphs_of(Chain faces, std::string_view text, double size, const ShapeOptions& options) {
  detail::Memo& memo = faces[0]->memo();
  detail::Memo::Scratch& scratch = memo.scratch();
  if (from_words(faces, text, options, scratch)) {
    shape_afresh(faces, text, size, options, true, memo.shaper(), scratch);
    return scratch.glyphs;
  }
  detail::Memo::key(faces, text, size, options, scratch.key);
  if (const auto* kept = memo.find(scratch.key)) return *kept;
  shape_afresh(faces, text, size, options, true, memo.shaper(), scratch);
  return memo.keep(scratch.key, std::vector<ShapedGlyph>(scratch.glyphs.begin(), scratch.glyphs.end()));
}

}  // namespace

std::vector<ShapedGlyph> shape_run(Chain faces, std::string_view text, double size, const ShapeOptions& options) {
  if (text.empty() || faces.empty()) return {};
  const std::span<const ShapedGlyph> glyphs = glyphs_of(faces, text, size, options);
  return {glyphs.begin(), glyphs.end()};
}

double run_width(Chain faces, std::string_view text, double size, const ShapeOptions& options) {
  if (text.empty() || faces.empty()) return 0;
  double w = 0;
  for (const ShapedGlyph& g : glyphs_of(faces, text, size, options)) w += g.advance;
  return w;
}

std::vector<ShapedGlyph> detail::shape_whole(Chain faces, std::string_view text, double size,
                                             const ShapeOptions& options) {
  if (text.empty() || faces.empty()) return {};
  detail::Shaper shaper;
  detail::Memo::Scratch scratch;
  detail::itemize(faces, text, scratch.segments);
  shape_afresh(faces, text, size, options, false, shaper, scratch);
  return std::move(scratch.glyphs);
}

std::vector<char32_t> missing_chars(Chain faces, std::string_view text) {
  std::vector<char32_t> missing;
  for (std::size_t i = 0; i < text.size();) {
    const detail::Char d = detail::char_at(text, static_cast<std::uint32_t>(i));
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
