/*
 * Serialises a laid-out document and its box index to indented JSON. inspect_json makes one
 * Writer, runs envelope once and takes the text. From envelope down, each level opens its object,
 * emits its members and closes it on the same IndentedWriter, so call order is output order and
 * every begin needs its end. member hands a value to the write overload for its type, while layout
 * items go to the members overload for their variant alternative. Clips call items again, so
 * recursion goes as deep as clips are nested.
 */
#include "authoring/inspect/inspect.hpp"

#include <span>
#include <string_view>

#include "pipeline/engine_info.hpp"
#include "platform/json/indented.hpp"
#include "platform/json/json.hpp"

namespace vornask::authoring::inspect {
namespace {

namespace json = platform::json;
using namespace layout_tree;

class Writer {
 public:
  std::string take() { return w_.take(); }

  void envelope(const LayoutDocument& document, const BoxIndex& boxes, const Margins& margins) {
    w_.begin_object();
    w_.key("engine");
    engine(pipeline::EngineInfo::current());
    w_.key("document");
    // The parameter hides the method of the same name, hence the explicit this.
    this->document(document);
    w_.key("boxes");
    box_index(boxes);
    w_.key("margin");
    w_.begin_array();
    for (double m : margins) number(m);
    w_.end_array();
    w_.end_object();
  }

 private:
  void number(double d) { w_.value(json::Value(d)); }
  // A plain widening would turn 0.1f into about 0.100000001490116, so floats take this extra step
  // and doubles do not.
  void number(float f) { w_.value(json::Value(json::shortest_double(f))); }
  void integer(std::uint64_t n) { w_.value(json::Value(n)); }
  void text(std::string_view s) { w_.value(json::Value(s)); }
  void boolean(bool b) { w_.value(json::Value(b)); }

  // Key and value go out together, and the static type of the value selects the write overload, so
  // a field of a new type may need an overload of its own below.
  template <class T>
  void member(std::string_view name, const T& value) {
    w_.key(name);
    write(value);
  }

  void write(double d) { number(d); }
  void write(float f) { number(f); }
  void write(std::uint32_t n) { integer(n); }
  void write(bool b) { boolean(b); }
  void write(const std::string& s) { text(s); }
  void write(std::string_view s) { text(s); }
  void write(const Color& c) {
    w_.begin_array();
    number(c.r);
    number(c.g);
    number(c.b);
    w_.end_array();
  }
  // An absent colour becomes null and keeps its key, whereas an absent value passed to optional
  // loses the key too.
  void write(const std::optional<Color>& c) {
    if (c) {
      write(*c);
    } else {
      w_.value(json::Value(nullptr));
    }
  }
  void write(std::span<const std::string> texts) {
    w_.begin_array();
    for (const auto& t : texts) text(t);
    w_.end_array();
  }
  void write(const std::vector<std::string>& texts) { write(std::span<const std::string>(texts)); }
  void write(const Corners& c) {
    w_.begin_object();
    member("rx", c.rx);
    member("ry", c.ry);
    w_.end_object();
  }
  void write(const Dash& d) {
    w_.begin_object();
    member("on", d.on);
    member("off", d.off);
    w_.end_object();
  }
  void write(const BoxRect& r) {
    w_.begin_object();
    member("x", r.x);
    member("y", r.y);
    member("w", r.w);
    member("h", r.h);
    w_.end_object();
  }
  void write(const DecorationSpec& d) {
    w_.begin_object();
    member("offset", d.offset);
    member("thickness", d.thickness);
    w_.end_object();
  }
  void write(const std::vector<DecorationSpec>& ds) {
    w_.begin_array();
    for (const auto& d : ds) write(d);
    w_.end_array();
  }
  // The enumerator's number is the index into the keyword table, so table and enum must keep the
  // same order; the orientation overload below relies on the same.
  void write(style::TextSpacingTrim t) { text(style::text_spacing_trim_keywords[static_cast<std::size_t>(t)]); }
  void write(style::TextOrientation o) { text(style::text_orientation_keywords[static_cast<std::size_t>(o)]); }
  // Yields either the string all or an object: a count of 2 gives {"digits": 2}. Any kind other
  // than all takes the object form.
  void write(const style::TextCombine& c) {
    if (c.kind == style::TextCombine::Kind::all) {
      text("all");
      return;
    }
    w_.begin_object();
    w_.key("digits");
    integer(c.count);
    w_.end_object();
  }

  // Optional members are left out when absent.
  template <class T>
  void optional(std::string_view name, const std::optional<T>& value) {
    // A present value is written even if it is empty or zero; only absence drops the key.
    if (value) member(name, *value);
  }
  template <class T>
  void unless_empty(std::string_view name, const std::vector<T>& values) {
    if (!values.empty()) member(name, values);
  }
  // A missing key therefore reads as false; false itself is not written through here.
  void if_true(std::string_view name, bool flag) {
    if (flag) member(name, true);
  }
  // A radius counts only when both corners round.
  void radius(const Corners& c) {
    // Corners with rx 4 and ry 0 are treated as square, and no radius is written.
    if (c.rx > 0 && c.ry > 0) member("radius", c);
  }

  void engine(const pipeline::EngineInfo& info) {
    w_.begin_object();
    member("version", info.version);
    w_.key("capabilities");
    w_.begin_array();
    for (std::string_view c : info.capabilities) text(c);
    w_.end_array();
    w_.key("builtinLocales");
    w_.begin_array();
    for (std::string_view l : info.builtin_locales) text(l);
    w_.end_array();
    w_.end_object();
  }

  void document(const LayoutDocument& d) {
    w_.begin_object();
    member("page_width", d.page_width);
    member("page_height", d.page_height);
    w_.key("pages");
    w_.begin_array();
    for (const LayoutPage& page : d.pages) {
      w_.begin_object();
      w_.key("items");
      items(page.items);
      w_.end_object();
    }
    w_.end_array();
    w_.key("metadata");
    metadata(d.metadata);
    w_.end_object();
  }

  void metadata(const DocumentMetadata& m) {
    w_.begin_object();
    member("title", m.title);
    optional("description", m.description);
    unless_empty("keywords", m.keywords);
    optional("language", m.language);
    unless_empty("authors", m.authors);
    w_.end_object();
  }

  void items(const std::vector<LayoutItem>& list) {
    w_.begin_array();
    for (const LayoutItem& item : list) this->item(item);
    w_.end_array();
  }

  void item(const LayoutItem& item) {
    w_.begin_object();
    member("kind", item.kind_name());
    // The visited shape adds its members to the object that already holds kind, so no nested
    // object appears. Each alternative of the variant needs a members overload, or this does not
    // compile.
    std::visit([this](const auto& shape) { members(shape); }, item.v);
    w_.end_object();
  }

  void members(const TextBlock& t) {
    // The style is dereferenced without a check, so a block must carry one.
    member("font_id", t.style->font_id);
    unless_empty("fallback_ids", t.style->fallback_ids);
    member("font_size", t.style->font_size);
    member("line_height", t.style->line_height);
    member("letter_spacing", t.style->letter_spacing);
    member("color", t.style->color);
    member("synthetic_bold", t.style->synthetic_bold);
    member("synthetic_italic", t.style->synthetic_italic);
    unless_empty("decorations", t.style->decorations);
    member("opacity", t.style->opacity);
    optional("baseline", t.style->baseline);
    optional("link", t.style->link);
    // space_all counts as the default: leaving the key out stands for it.
    if (t.style->text_spacing_trim != style::TextSpacingTrim::space_all) {
      member("text_spacing_trim", t.style->text_spacing_trim);
    }
    optional("vertical", t.style->vertical);
    optional("text_combine", t.style->text_combine);
    w_.key("lines");
    w_.begin_array();
    for (const TextLine& line : t.lines) this->line(line);
    w_.end_array();
  }

  void line(const TextLine& l) {
    w_.begin_object();
    member("text", l.text);
    member("x", l.x);
    member("y", l.y);
    member("width", l.width);
    // A line without runs gets no key at all, not an empty array.
    if (!l.runs.empty()) {
      w_.key("runs");
      w_.begin_array();
      for (const TextRun& r : l.runs) run(r);
      w_.end_array();
    }
    w_.end_object();
  }

  // Font and colour are written out in full even where they equal the block's. A run is written
  // without a y or a line height; the line gives the one and the block the other.
  void run(const TextRun& r) {
    w_.begin_object();
    member("text", r.text);
    member("span", r.span);
    member("x", r.x);
    member("width", r.width);
    member("font_id", r.font_id);
    unless_empty("fallback_ids", r.fallback_ids);
    member("font_size", r.font_size);
    member("letter_spacing", r.letter_spacing);
    member("color", r.color);
    member("synthetic_bold", r.synthetic_bold);
    member("synthetic_italic", r.synthetic_italic);
    unless_empty("decorations", r.decorations);
    optional("link", r.link);
    optional("combine", r.combine);
    w_.end_object();
  }

  void members(const RectShape& r) {
    member("x", r.x);
    member("y", r.y);
    member("w", r.w);
    member("h", r.h);
    member("stroke", r.stroke);
    member("stroke_width", r.stroke_width);
    member("fill", r.fill);
    member("opacity", r.opacity);
    radius(r.radius);
    optional("dash", r.dash);
  }

  void members(const LineShape& l) {
    member("x1", l.x1);
    member("y1", l.y1);
    member("x2", l.x2);
    member("y2", l.y2);
    member("width", l.width);
    member("color", l.color);
    member("opacity", l.opacity);
    optional("dash", l.dash);
  }

  void members(const ImageShape& i) {
    member("asset_id", i.asset_id);
    member("x", i.x);
    member("y", i.y);
    member("w", i.w);
    member("h", i.h);
    member("opacity", i.opacity);
    optional("link", i.link);
  }

  void members(const PathShape& p) {
    w_.key("cmds");
    w_.begin_array();
    for (const image::PathCmd& c : p.cmds) path_cmd(c);
    w_.end_array();
    member("stroke", p.stroke);
    member("stroke_width", p.stroke_width);
    member("fill", p.fill);
    member("opacity", p.opacity);
  }

  void members(const ClipShape& c) {
    member("x", c.x);
    member("y", c.y);
    member("w", c.w);
    member("h", c.h);
    radius(c.radius);
    // Clipped items nest inside the clip's own object, through items and item again.
    w_.key("items");
    items(c.items);
  }

  void points(std::string_view name, std::initializer_list<double> coords) {
    w_.begin_object();
    w_.key(name);
    w_.begin_array();
    for (double c : coords) number(c);
    w_.end_array();
    w_.end_object();
  }

  // A drawing command becomes an object with a single key, as in {"MoveTo": [10, 20]}; a curve
  // lists its numbers as x1, y1, x2, y2, x, y.
  void path_cmd(const image::PathCmd& cmd) {
    if (const auto* m = std::get_if<image::MoveTo>(&cmd)) {
      points("MoveTo", {m->x, m->y});
    } else if (const auto* l = std::get_if<image::LineTo>(&cmd)) {
      points("LineTo", {l->x, l->y});
    } else if (const auto* c = std::get_if<image::CurveTo>(&cmd)) {
      points("CurveTo", {c->x1, c->y1, c->x2, c->y2, c->x, c->y});
    } else {
      // This branch takes whatever the tests above did not match, so a new command type must be
      // tested before it or it would be written as Close.
      text("Close");
    }
  }

  void box_index(const BoxIndex& index) {
    w_.begin_object();
    w_.key("pages");
    w_.begin_array();
    for (const auto& page : index.pages) {
      // A page here is a bare array of boxes, identified by its position, while a page under
      // document is an object with items.
      w_.begin_array();
      for (const PlacedBox& b : page) placed_box(b);
      w_.end_array();
    }
    w_.end_array();
    w_.end_object();
  }

  void placed_box(const PlacedBox& b) {
    w_.begin_object();
    member("path", b.path);
    optional("id", b.id);
    member("border", b.border);
    member("content", b.content);
    // metrics is not a write overload, so the optional is unwrapped by hand instead of through
    // optional.
    if (b.text) {
      w_.key("text");
      metrics(*b.text);
    }
    if_true("hidden", b.hidden);
    if_true("linked", b.linked);
    w_.end_object();
  }

  void metrics(const TextMetrics& m) {
    w_.begin_object();
    // The key, lines or columns, tells a reader which alternative the box held. Key names are
    // spelled by hand and differ from the fields, so cap_top appears as capTop.
    if (const auto* lines = std::get_if<std::vector<LineMetric>>(&m)) {
      w_.key("lines");
      w_.begin_array();
      for (const LineMetric& l : *lines) {
        w_.begin_object();
        member("x", l.x);
        member("width", l.width);
        member("baseline", l.baseline);
        member("capTop", l.cap_top);
        member("emTop", l.em_top);
        member("emBottom", l.em_bottom);
        w_.end_object();
      }
      w_.end_array();
    } else {
      w_.key("columns");
      w_.begin_array();
      // std::get throws std::bad_variant_access if the variant holds neither vector, so a third
      // alternative would need its own branch.
      for (const ColumnMetric& c : std::get<std::vector<ColumnMetric>>(m)) {
        w_.begin_object();
        member("y", c.y);
        member("height", c.height);
        member("baseline", c.baseline);
        member("emLeft", c.em_left);
        member("emRight", c.em_right);
        w_.end_object();
      }
      w_.end_array();
    }
    w_.end_object();
  }

  // The one output that all the methods above append to; a key must be followed by exactly one
  // value before the next key.
  json::IndentedWriter w_;
};

}  // namespace

std::string inspect_json(const LayoutDocument& document, const BoxIndex& boxes, const Margins& margins) {
  Writer w;
  w.envelope(document, boxes, margins);
  return w.take();
}

}  // namespace vornask::authoring::inspect
