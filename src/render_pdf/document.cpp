/*
 * Turns drawing calls into PDF content streams and gathers the objects they refer to. A
 * PageSurface appends operators to its innermost buffer and asks the Document for the names of
 * fonts, images, graphics states and forms; its finished stream goes to add_page. Object numbers
 * are reserved before their bodies exist, so pages and forms can point at the one resource
 * dictionary that Document::finish writes last, when its lists are complete. Faces must be added
 * before runs that use them are drawn, and finish consumes the document.
 */
#include "render_pdf/document.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render_common/paint.hpp"
#include "render_pdf/gradient.hpp"
#include "render_pdf/raster.hpp"
#include "render_pdf/syntax.hpp"

namespace vornask::render::pdf {

namespace lt = layout_tree;

namespace {

// Content bytes gathered on the stack and appended in blocks: one append
// per block rather than one per glyph or number. The writer flushes the
// last block itself (a destructor must not allocate).
class Chunk {
 public:
  explicit Chunk(std::string& out) : out_(out) {}
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;

  // Where the next `n` bytes go (n at most the block's size); `wrote` takes
  // the end of what was written there.
  char* room(std::size_t n) {
    // Flushing resets p_ to the start of the block, so a pointer from an earlier call must not be
    // written through after this one.
    if (static_cast<std::size_t>(buf_ + sizeof buf_ - p_) < n) flush();
    return p_;
  }
  void wrote(char* end) { p_ = end; }
  void put(char c) {
    *room(1) = c;
    ++p_;
  }
  void put(std::string_view s) {
    // Long text skips the block; what is already gathered goes out first to keep the byte order.
    if (s.size() > sizeof buf_ / 2) {
      flush();
      out_.append(s);
      return;
    }
    std::memcpy(room(s.size()), s.data(), s.size());
    p_ += s.size();
  }
  // Room is claimed for the longest number before its length is known, then p_ moves only to the
  // end that write_num returns.
  void num(double v, int decimals = 4) { p_ = write_num(room(max_num_chars), v, decimals); }
  void flush() {
    out_.append(buf_, p_);
    p_ = buf_;
  }

 private:
  // Appending to this string directly while the block holds bytes would put them out of order, so
  // flush first.
  std::string& out_;
  char buf_[2048];
  char* p_ = buf_;
};

}  // namespace

// Each entry is followed by a space, so an operator such as cm can be appended straight after.
void put_matrix(std::string& out, const Affine32& m) {
  for (const float v : {m.a, m.b, m.c, m.d, m.e, m.f}) {
    put_num(out, v, 6);
    out.push_back(' ');
  }
}

// ---- Document

Document::Document()
    : catalog_(objects_.reserve()), pages_(objects_.reserve()), resources_(objects_.reserve()),
      info_(objects_.reserve()) {}

bool Document::add_font(const text::FontFace& face) {
  // Faces are told apart by address, so a face must stay where it is while the document is in use.
  // A second call for the same one changes nothing.
  if (font_of_.contains(&face)) return true;
  auto font = PdfFont::open(face, "F" + std::to_string(fonts_.size() + 1));
  if (!font) return false;
  font_of_.emplace(&face, font.get());
  fonts_.push_back(std::move(font));
  return true;
}

PdfFont* Document::font(const text::FontFace* face) {
  const auto it = font_of_.find(face);
  return it == font_of_.end() ? nullptr : it->second;
}

// Only reserves the object number; the caller must write the object, which it finds at
// list.back(). Names count from 1 per list, so the first graphics state is G1 and the first
// shading S1.
std::string Document::add_named(std::vector<std::pair<std::string, std::uint32_t>>& list, char prefix) {
  std::string name(1, prefix);
  name.append(std::to_string(list.size() + 1));
  list.emplace_back(name, objects_.reserve());
  return name;
}

std::expected<std::string, std::string> Document::image(std::string_view key, const image::RasterAsset& asset) {
  // The key alone decides: a later call with the same key returns the first name without looking
  // at the asset.
  if (const auto it = image_names_.find(key); it != image_names_.end()) return it->second;
  const std::uint32_t id = objects_.reserve();
  if (auto written = write_raster(objects_, id, asset); !written) {
    // Never referenced: the render fails and the file is dropped.
    return std::unexpected(written.error());
  }
  // Counted from the images stored so far, so a failed one uses up no name. The prefix keeps
  // images apart from the forms that share xobjects_.
  std::string name = "Im" + std::to_string(image_names_.size() + 1);
  xobjects_.emplace_back(name, id);
  image_names_.emplace(std::string(key), name);
  return name;
}

// The entry text itself is the key, so two states are shared only when their text is identical,
// spacing and order included.
std::string Document::graphics_state(const std::string& entries) {
  if (const auto it = state_names_.find(entries); it != state_names_.end()) return it->second;
  std::string name = add_graphics_state(entries);
  state_names_.emplace(entries, name);
  return name;
}

std::string Document::add_graphics_state(std::string_view entries) {
  std::string name = add_named(states_, 'G');
  std::string body = "<< /Type /ExtGState ";
  body.append(entries);
  body.append(" >>");
  objects_.write(states_.back().second, body);
  return name;
}

Document::Named Document::add_form(std::string_view dict, std::string_view content) {
  // Forms need their own counter because xobjects_ holds images as well.
  ++forms_;
  std::string name = "Fm" + std::to_string(forms_);
  const std::uint32_t id = objects_.reserve();
  xobjects_.emplace_back(name, id);
  std::string d = "/Type /XObject /Subtype /Form ";
  d.append(dict);
  d.append(" /Resources ");
  // The form points at the shared resources before they are written, so it can use names that are
  // added later.
  put_ref(d, resources_);
  objects_.write_stream(id, d, content, fast_level);
  return {name, id};
}

std::string Document::add_shading(std::string_view dict) {
  std::string name = add_named(shadings_, 'S');
  objects_.write(shadings_.back().second, dict);
  return name;
}

std::string Document::page_buffer() {
  // Moving takes over the allocation, and clear drops the old page's bytes while normally keeping
  // the capacity.
  std::string buffer = std::move(spare_);
  buffer.clear();
  return buffer;
}

void Document::add_page(float width, float height, std::string content, const std::vector<Link>& links) {
  const std::uint32_t page = objects_.reserve();
  const std::uint32_t contents = objects_.reserve();
  page_ids_.push_back(page);
  std::vector<std::uint32_t> annots;
  for (const Link& link : links) {
    const std::uint32_t id = objects_.reserve();
    annots.push_back(id);
    std::string a = "<< /Type /Annot /Subtype /Link /Rect [";
    // PDF measures y from the bottom of the page, so the rectangle is flipped here: on a page 800
    // high, a link with y 100 and h 20 runs from 680 to 700.
    const double h = height;
    put_num(a, static_cast<float>(link.x));
    a.push_back(' ');
    put_num(a, h - static_cast<float>(link.y + link.h));
    a.push_back(' ');
    put_num(a, static_cast<float>(link.x + link.w));
    a.push_back(' ');
    put_num(a, h - static_cast<float>(link.y));
    a.append("] /Border [0 0 0] /A << /Type /Action /S /URI /URI ");
    put_literal(a, encode_uri(link.uri));
    a.append(" >> >>");
    objects_.write(id, a);
  }
  std::string p = "<< /Type /Page /Parent ";
  put_ref(p, pages_);
  p.append(" /MediaBox [0 0 ");
  put_num(p, width);
  p.push_back(' ');
  put_num(p, height);
  p.append("] /Resources ");
  put_ref(p, resources_);
  p.append(" /Contents ");
  put_ref(p, contents);
  if (!annots.empty()) {
    p.append(" /Annots [");
    for (std::size_t i = 0; i < annots.size(); ++i) {
      if (i > 0) p.push_back(' ');
      put_ref(p, annots[i]);
    }
    p.push_back(']');
  }
  p.append(" >>");
  objects_.write(page, p);
  objects_.write_stream(contents, "", content, fast_level);
  // Handed back only after the stream has been written from it; page_buffer gives the memory to
  // the next surface.
  spare_ = std::move(content);
}

std::expected<std::string, std::string> Document::finish(const lt::DocumentMetadata& metadata) && {
  std::string r = "<< /Font <<";
  for (const auto& font : fonts_) {
    // A face that no run drew with gets neither a resource entry nor font objects. This needs all
    // pages to be drawn by now.
    if (!font->used()) continue;
    r.push_back(' ');
    put_name(r, font->resource_name());
    r.push_back(' ');
    put_ref(r, font->object_id(objects_));
    if (auto written = font->write(objects_); !written) {
      return std::unexpected("font " + font->resource_name() + ": " + written.error());
    }
  }
  // Each list first closes the dictionary before it and leaves its own open: "<< /Font <<" becomes
  // "<< /Font << >> /XObject <<". The final " >> >>" then closes the last inner dictionary and the
  // outer one, whichever lists were empty.
  const auto put_list = [&](std::string_view key, const std::vector<std::pair<std::string, std::uint32_t>>& list) {
    if (list.empty()) return;
    r.append(" >> ");
    r.append(key);
    r.append(" <<");
    for (const auto& [name, id] : list) {
      r.push_back(' ');
      put_name(r, name);
      r.push_back(' ');
      put_ref(r, id);
    }
  };
  put_list("/ExtGState", states_);
  put_list("/XObject", xobjects_);
  put_list("/Shading", shadings_);
  r.append(" >> >>");
  objects_.write(resources_, r);

  std::string pages = "<< /Type /Pages /Kids [";
  for (std::size_t i = 0; i < page_ids_.size(); ++i) {
    if (i > 0) pages.push_back(' ');
    put_ref(pages, page_ids_[i]);
  }
  pages.append("] /Count ");
  put_int(pages, static_cast<std::int64_t>(page_ids_.size()));
  pages.append(" >>");
  objects_.write(pages_, pages);

  std::string catalog = "<< /Type /Catalog /Pages ";
  put_ref(catalog, pages_);
  if (metadata.language) {
    catalog.append(" /Lang ");
    put_text_string(catalog, *metadata.language);
  }
  catalog.append(" >>");
  objects_.write(catalog_, catalog);

  // Lists are joined with ", ".
  const auto joined = [](const std::vector<std::string>& list) {
    std::string s;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) s.append(", ");
      s.append(list[i]);
    }
    return s;
  };
  std::string info = "<< /Title ";
  put_text_string(info, metadata.title);
  if (metadata.description) {
    info.append(" /Subject ");
    put_text_string(info, *metadata.description);
  }
  if (!metadata.keywords.empty()) {
    info.append(" /Keywords ");
    put_text_string(info, joined(metadata.keywords));
  }
  if (!metadata.authors.empty()) {
    info.append(" /Author ");
    put_text_string(info, joined(metadata.authors));
  }
  info.append(" /Producer (vornask) >>");
  objects_.write(info_, info);
  return std::move(objects_).finish(catalog_, info_);
}

// ---- PageSurface

PageSurface::PageSurface(Document& doc, double page_height) : doc_(doc), page_height_(page_height) {
  // The first buffer is the page's own stream. Each opacity group stacks another on top, and out()
  // is the topmost.
  buffers_.push_back(doc.page_buffer());
  buffers_.back().reserve(1 << 14);
  // Page space with y down, so every coordinate and matrix is written as
  // the layout gives it.
  out().append("1 0 0 -1 0 ");
  // On a page 800 high, a layout y of 100 lands at 800 - 100 = 700 in PDF's own space.
  put_num(out(), static_cast<float>(page_height_));
  out().append(" cm\n");
}

std::string PageSurface::finish() && {
  while (!frames_.empty()) pop();
  // With all frames popped, each q has its Q and each group has been drawn into its parent, so
  // only the page's buffer is left.
  return std::move(buffers_.front());
}

void PageSurface::put_path(const Path& path) { put_path_to(out(), path); }

// Walks the points in step with the verbs, so the path must hold as many points as its verbs take.
// The target is a parameter because a gradient's mask needs the path in a stream of its own.
void PageSurface::put_path_to(std::string& o, const Path& path) {
  Chunk ch(o);
  std::size_t p = 0;
  const auto pt = [&](const Point& q) {
    ch.num(q.x);
    ch.put(' ');
    ch.num(q.y);
    ch.put(' ');
  };
  for (const Verb v : path.verbs) {
    switch (v) {
      case Verb::move:
        pt(path.points[p++]);
        ch.put("m\n");
        break;
      case Verb::line:
        pt(path.points[p++]);
        ch.put("l\n");
        break;
      case Verb::cubic:
        pt(path.points[p]);
        pt(path.points[p + 1]);
        pt(path.points[p + 2]);
        p += 3;
        ch.put("c\n");
        break;
      case Verb::close:
        ch.put("h\n");
        break;
    }
  }
  ch.flush();
}

namespace {

void put_rgb(std::string& out, std::array<std::uint8_t, 3> rgb, const char* op) {
  for (const std::uint8_t c : rgb) {
    // PDF colour components run from 0 to 1: 51 is written as 0.2.
    put_num(out, c / 255.0);
    out.push_back(' ');
  }
  out.append(op);
}

bool same_rgb(const std::array<int, 3>& a, const std::array<std::uint8_t, 3>& b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// This text also serves as the key in Document::graphics_state, so equal alphas end up sharing one
// object.
std::string alpha_entries(const char* key, float alpha) {
  std::string s(key);
  s.push_back(' ');
  put_num(s, alpha);
  return s;
}

}  // namespace

void PageSurface::set_fill(std::array<std::uint8_t, 3> rgb, float alpha) {
  // state_ has to mirror what a PDF reader holds at this point of the stream. A colour operator
  // written without updating it would make a later change be skipped.
  if (!same_rgb(state_.fill, rgb)) {
    put_rgb(out(), rgb, "rg\n");
    state_.fill = {rgb[0], rgb[1], rgb[2]};
  }
  set_fill_alpha(alpha);
}

void PageSurface::set_fill_alpha(float alpha) {
  if (alpha != state_.fill_alpha) {
    out().push_back('/');
    // PDF has no operator for alpha; it can only be set through a named graphics state.
    out().append(doc_.graphics_state(alpha_entries("/ca", alpha)));
    out().append(" gs\n");
    state_.fill_alpha = alpha;
  }
}

// Compares each parameter with state_ and writes just those that differ, so a run of strokes in
// one style costs no operators after the first. The values are floats already, as they will be
// written.
void PageSurface::set_stroke(std::array<std::uint8_t, 3> rgb, float alpha, float width, Cap cap, Join join,
                             const std::optional<lt::Dash>& dash) {
  std::string& o = out();
  if (!same_rgb(state_.stroke, rgb)) {
    put_rgb(o, rgb, "RG\n");
    state_.stroke = {rgb[0], rgb[1], rgb[2]};
  }
  if (alpha != state_.stroke_alpha) {
    o.push_back('/');
    o.append(doc_.graphics_state(alpha_entries("/CA", alpha)));
    o.append(" gs\n");
    state_.stroke_alpha = alpha;
  }
  if (width != state_.width) {
    put_num(o, width);
    o.append(" w\n");
    state_.width = width;
  }
  if (cap != state_.cap) {
    o.append(cap == Cap::round ? "1 J\n" : "0 J\n");
    state_.cap = cap;
  }
  if (join != state_.join) {
    o.append(join == Join::round ? "1 j\n" : "0 j\n");
    state_.join = join;
  }
  if (dash != state_.dash) {
    if (dash) {
      o.push_back('[');
      put_num(o, static_cast<float>(dash->on));
      o.push_back(' ');
      put_num(o, static_cast<float>(dash->off));
      o.append("] 0 d\n");
    } else {
      // An empty array returns to a solid line; without it the earlier dash would stay in force.
      o.append("[] 0 d\n");
    }
    state_.dash = dash;
  }
}

void PageSurface::save() {
  // q leaves the current values as they are, so state_ carries on unchanged; the copy is what pop
  // returns to when Q restores them.
  frames_.push_back({state_, false, 1});
  out().append("q\n");
}

void PageSurface::draw_path(const Path& path, const std::optional<Paint>& fill, const std::optional<Stroke>& stroke) {
  // Colours and line style come before the path, because PDF allows no state operators between
  // building a path and painting it.
  if (fill) set_fill(pdf_rgb(fill->color), norm(fill->opacity));
  if (stroke) {
    set_stroke(pdf_rgb(stroke->paint.color), norm(stroke->paint.opacity), static_cast<float>(stroke->width),
               stroke->cap, stroke->join, pdf_dash(stroke->dash));
  }
  put_path(path);
  // B fills and strokes in one go; with neither paint, n ends the path without a mark, since a
  // path may not be left pending.
  out().append(fill && stroke ? "B\n" : fill ? "f\n" : stroke ? "S\n" : "n\n");
}

// A gradient that comes down to one colour is filled like any other path. Otherwise the path
// becomes a clip and sh floods it with the shading, all between q and Q so that clip, mask and
// matrix end with the fill.
void PageSurface::fill_gradient(const Path& path, const image::SvgPaint& paint) {
  const GradientFill fill = make_gradient(doc_, paint, path.bounds());
  if (const auto* flat = std::get_if<FlatColour>(&fill)) {
    set_fill(flat->rgb, flat->alpha);
    put_path(path);
    out().append("f\n");
    return;
  }
  const auto* shading = std::get_if<GradientShading>(&fill);
  if (shading == nullptr) return;
  // The constant alpha would multiply the shading too. It is set before the save, so it stays in
  // force, and tracked, after the pop.
  set_fill_alpha(1);
  save();
  put_path(path);
  out().append("W n\n");
  if (shading->alpha) {
    // The mask paints the same geometry with the stops' alpha as grey.
    std::string content;
    put_path_to(content, path);
    // Clip first, matrix second: the path is in the drawing's coordinates, and only the shading
    // goes through the transform.
    content.append("W n\n");
    put_matrix(content, shading->transform);
    content.append("cm\n/");
    content.append(*shading->alpha);
    content.append(" sh\n");
    const Path::Bounds b = path.bounds();
    std::string dict = "/BBox [";
    for (const float v : {b.left, b.top, b.right, b.bottom}) {
      put_num(dict, v);
      dict.push_back(' ');
    }
    dict.append("] /Group << /S /Transparency /CS /DeviceGray >>");
    const Document::Named form = doc_.add_form(dict, content);
    std::string entries = "/SMask << /Type /Mask /S /Luminosity /G ";
    put_ref(entries, form.id);
    entries.append(" >>");
    out().push_back('/');
    // The mask takes the coordinate system in force when gs runs. It must come before the cm
    // below, because the mask's content applies the transform itself and would otherwise get it
    // twice. The state refers to this one form, so it is not looked up for sharing.
    out().append(doc_.add_graphics_state(entries));
    out().append(" gs\n");
  }
  put_matrix(out(), shading->transform);
  out().append("cm\n/");
  out().append(shading->colour);
  out().append(" sh\n");
  pop();
}

void PageSurface::draw_svg_path(const Path& path, const image::SvgPath& svg) {
  const auto* solid = svg.fill ? std::get_if<image::SolidPaint>(&*svg.fill) : nullptr;
  // A gradient is painted at once, on its own; the path is then written again only if there is a
  // stroke to draw over it.
  if (svg.fill && solid == nullptr) fill_gradient(path, *svg.fill);
  if (solid) set_fill(pdf_rgb({solid->r, solid->g, solid->b}), 1);
  if (svg.stroke) {
    set_stroke(pdf_rgb(*svg.stroke), 1, static_cast<float>(svg.stroke_width), Cap::butt, Join::miter, std::nullopt);
  }
  // Reached with nothing left to paint: no fill and no stroke, or a gradient already done.
  if (!solid && !svg.stroke) return;
  put_path(path);
  out().append(solid && svg.stroke ? "B\n" : solid ? "f\n" : "S\n");
}

void PageSurface::draw_glyphs(const GlyphRun& run) {
  const float size = static_cast<float>(run.size);
  // The negated test also turns away a NaN size, and a size of 0 must not reach the division
  // below.
  if (!(size > 0) || !std::isfinite(size) || run.glyphs.empty()) return;
  // Runs of one face follow each other: the last lookup is kept.
  if (run.face != last_face_) {
    last_face_ = run.face;
    last_font_ = doc_.font(run.face);
  }
  PdfFont* font = last_font_;
  // A face that was never registered, or could not be, draws nothing.
  if (font == nullptr) return;
  font->object_id(doc_.objects());
  set_fill(pdf_rgb(run.fill.color), norm(run.fill.opacity));
  if (run.bold) {
    // At 10 pt the outline is stroked 0.3 pt wide.
    set_stroke(pdf_rgb(run.bold->color), norm(run.bold->opacity), 0.03F * size, Cap::butt, Join::miter,
               std::nullopt);
  }
  std::string& o = out();
  // From here on text goes through the chunk. The setters above write to the buffer directly, so
  // they have to be finished before it gathers anything.
  Chunk ch(o);
  ch.put("BT\n/");
  ch.put(font->resource_name());
  ch.put(' ');
  ch.num(size);
  ch.put(" Tf\n");
  // The render mode outlives ET, so it is tracked in state_ like the paint; mode 2 fills and then
  // strokes.
  if (const int mode = run.bold ? 2 : 0; mode != state_.render_mode) {
    ch.put(mode == 2 ? "2 Tr\n" : "0 Tr\n");
    state_.render_mode = mode;
  }
  // Glyph outlines have y up while the page has it down; the -1 flips them back so that they stand
  // upright.
  ch.put("1 0 0 -1 ");
  ch.num(static_cast<float>(run.x));
  ch.put(' ');
  ch.num(static_cast<float>(run.y));
  ch.put(" Tm\n");

  // Points to thousandths of an em: at size 12, an advance of 6 pt is 500.
  const double per_point = 1000.0 / size;
  const double pen0 = run.glyphs.front().pen_x;
  double pos = 0;   // the text position, thousandths of an em from the start
  double rise = 0;  // the text rise in force, points
  bool open = false, hex = false;
  // Ends the hex string and the TJ array, if open. pos is kept, because the next TJ carries on
  // where this one stopped.
  const auto close = [&] {
    if (hex) ch.put('>');
    if (open) ch.put("] TJ\n");
    open = hex = false;
  };
  constexpr char digits[] = "0123456789ABCDEF";
  const std::string_view text = run.text;
  // Takes the glyphs one cluster at a time: i to j are neighbours with the same cluster_begin.
  for (std::size_t i = 0; i < run.glyphs.size();) {
    std::size_t j = i + 1;
    while (j < run.glyphs.size() && run.glyphs[j].cluster_begin == run.glyphs[i].cluster_begin) ++j;
    const text::ShapedGlyph& first = run.glyphs[i];
    // Both ends are held within the text and end is never before begin, so a bad range yields an
    // empty cluster and substr cannot throw.
    const std::size_t begin = std::min<std::size_t>(first.cluster_begin, text.size());
    const std::size_t end = std::clamp<std::size_t>(first.cluster_end, begin, text.size());
    const std::string_view cluster = text.substr(begin, end - begin);
    // Several glyphs for one cluster always get an ActualText, so that copying gives the cluster's
    // text once; for a single glyph the font decides through maps.
    bool actual = j - i > 1;
    PdfFont::Code lone{};
    if (!actual) {
      const PdfFont::Lone drawn = font->use_for(first.gid, cluster);
      lone = drawn.code;
      actual = !drawn.maps;
    }
    if (actual) {
      close();
      ch.put("/Span << /ActualText <FEFF");
      // put_utf16_hex appends to the buffer itself, so the gathered bytes must be there before it.
      ch.flush();
      put_utf16_hex(o, cluster);
      ch.put("> >> BDC\n");
    }
    for (std::size_t k = i; k < j; ++k) {
      const text::ShapedGlyph& g = run.glyphs[k];
      const auto [code, width] = j - i == 1 ? lone : font->use(g.gid);
      // y_offset grows downwards and text rise upwards, hence the sign: an offset of 2 is a rise
      // of -2.
      const double want_rise = -g.y_offset;
      if (std::fabs(want_rise - rise) > 1e-4) {
        close();
        ch.num(want_rise);
        ch.put(" Ts\n");
        rise = want_rise;
      }
      const double target = (g.pen_x - pen0 + g.x_offset) * per_point;
      // TJ subtracts its numbers from the position. With pos at 500 and target at 520 it gets -20,
      // and pos becomes 520.
      const double adjust = std::round((pos - target) * 100) / 100;
      if (!open) {
        ch.put('[');
        open = true;
      }
      if (adjust != 0) {
        if (hex) ch.put('>');
        hex = false;
        ch.put(' ');
        ch.num(adjust, 2);
        ch.put(' ');
        // Uses the rounded value, exactly as written, so rounding errors are corrected at the next
        // glyph and do not add up along the run.
        pos -= adjust;
      }
      if (!hex) {
        ch.put('<');
        hex = true;
      }
      // Four hex digits, highest first: code 431 is written as 01AF.
      char* p = ch.room(4);
      p[0] = digits[code >> 12];
      p[1] = digits[(code >> 8) & 15];
      p[2] = digits[(code >> 4) & 15];
      p[3] = digits[code & 15];
      ch.wrote(p + 4);
      // Follows the reader's own advance by the font's width; the shaper's pen enters only through
      // target.
      pos += width;
    }
    if (actual) {
      close();
      ch.put("EMC\n");
    }
    i = j;
  }
  close();
  // Rise outlives ET but is not kept in state_, and each run starts by assuming 0.
  if (rise != 0) ch.put("0 Ts\n");
  ch.put("ET\n");
  ch.flush();
}

void PageSurface::push_transform(const Affine32& m) {
  save();
  put_matrix(out(), m);
  out().append("cm\n");
}

void PageSurface::push_clip(const Path& path) {
  save();
  put_path(path);
  out().append("W n\n");
}

void PageSurface::push_opacity(float opacity) {
  // No q is written: the group's content goes to a new buffer, and the parent stream stands still
  // until the pop. The rest of state_ stays valid inside, because a form starts with the graphics
  // state in force where it is drawn.
  frames_.push_back({state_, true, norm(opacity)});
  buffers_.emplace_back();
  // A group starts with its alpha constants reset to 1.
  state_.fill_alpha = 1;
  state_.stroke_alpha = 1;
}

void PageSurface::pop() {
  if (frames_.empty()) return;
  const Frame frame = frames_.back();
  frames_.pop_back();
  if (!frame.group) {
    out().append("Q\n");
    state_ = frame.saved;
    return;
  }
  std::string content = std::move(buffers_.back());
  // The group's buffer has to go before anything more is written, so that out() is the parent's
  // again.
  buffers_.pop_back();
  // The group is drawn in page space: its box is generous around the page.
  std::string dict = "/BBox [";
  const double h = page_height_;
  // For a page 800 high the box runs from -10800 to 11600 both ways.
  for (const double v : {-h - 1e4, -h - 1e4, 2 * h + 1e4, 2 * h + 1e4}) {
    put_num(dict, v, 0);
    dict.push_back(' ');
  }
  dict.append("] /Group << /S /Transparency >>");
  const std::string form = doc_.add_form(dict, content).name;
  std::string entries = alpha_entries("/ca", frame.opacity);
  entries.push_back(' ');
  entries.append(alpha_entries("/CA", frame.opacity));
  out().append("q /");
  out().append(doc_.graphics_state(entries));
  out().append(" gs /");
  out().append(form);
  // q and Q confine the group's opacity, so the parent is left in exactly the saved state.
  out().append(" Do Q\n");
  state_ = frame.saved;
}

std::optional<SurfaceFailure> PageSurface::draw_raster(std::string_view key, const image::RasterAsset& asset,
                                                       const lt::ImageShape& item) {
  const bool faded = item.opacity < 1;
  // Stored before the box is checked, so an image that cannot be written is reported even if its
  // box is empty.
  auto name = doc_.image(key, asset);
  if (!name) return SurfaceFailure{std::string(key), name.error()};
  const float w = static_cast<float>(item.w), h = static_cast<float>(item.h);
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
  std::string& o = out();
  // Saved without a frame: nothing below touches state_, and the Q at the end undoes it all.
  o.append("q\n");
  if (faded) {
    o.push_back('/');
    o.append(doc_.graphics_state(alpha_entries("/ca", norm(std::max(0.0F, item.opacity)))));
    o.append(" gs\n");
  }
  o.append("1 0 0 1 ");
  put_num(o, static_cast<float>(item.x));
  o.push_back(' ');
  put_num(o, static_cast<float>(item.y));
  o.append(" cm\n");
  // An image fills the unit square with its top row at y 1. This matrix sends y 1 to 0, the top of
  // the box, and y 0 to h, its bottom, so the picture is upright in y-down space.
  put_num(o, w);
  o.append(" 0 0 ");
  put_num(o, -h);
  o.append(" 0 ");
  put_num(o, h);
  o.append(" cm\n/");
  o.append(*name);
  o.append(" Do\nQ\n");
  return std::nullopt;
}

}  // namespace vornask::render::pdf
