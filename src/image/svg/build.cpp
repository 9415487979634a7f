// From the element tree to paths with paint: the property cascade, the
// viewport, shapes, gradients and opacity.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "image/svg/attr.hpp"
#include "image/svg/pathdata.hpp"
#include "image/svg/svg.hpp"

namespace vornask::image::svg {
namespace {

// Bounds the number of gradients `chain` follows through `href`, so a long run of references stops
// at eight elements.
constexpr int max_href_chain = 8;

// A parsed `fill` or `stroke` value, kept unresolved. `current_color` and `url` are looked up when
// a shape is drawn, so an inherited `currentColor` takes the `color` of the element being drawn
// and not that of the ancestor that set it.
struct Paint {
  enum class Kind : std::uint8_t { none, color, current_color, url };
  Kind kind = Kind::none;
  Rgb color{0, 0, 0};
  std::string id;             // for `url`
  bool has_fallback = false;  // `url(#id) <colour>|none`
  bool fallback_none = false;
  Rgb fallback{0, 0, 0};
};

// The inherited properties, and the two that are not (`opacity` is folded
// into an accumulated factor, `display: none` drops the subtree).
struct Style {
  // The defaults are the starting point of the cascade at the root: black fill, no stroke, width
  // 1.
  Paint fill{Paint::Kind::color, {0, 0, 0}, {}, false, false, {}};
  Paint stroke{};
  double stroke_width = 1;  // user units
  double fill_opacity = 1, stroke_opacity = 1;
  Rgb color{0, 0, 0};
  bool visible = true;
  bool evenodd = false, dashed = false;
  // Kept for the warnings in `draw`; the stroke that is output carries a colour and a width.
  std::string linecap, linejoin;  // empty for butt and miter
  double opacity = 1;             // this element's own
  bool display_none = false;
};

// A gradient stop after its properties are read. `stop_of` keeps offsets in 0..1 and not below the
// offset of the stop before.
struct Stop {
  double offset;
  Rgb color;
  double alpha;
};

// The `name: value` declarations of a `style` attribute, in order.
std::vector<std::pair<std::string_view, std::string_view>> declarations(std::string_view style) {
  std::vector<std::pair<std::string_view, std::string_view>> out;
  while (!style.empty()) {
    const auto semi = style.find(';');
    const std::string_view decl = style.substr(0, semi);
    style = semi == std::string_view::npos ? std::string_view{} : style.substr(semi + 1);
    const auto colon = decl.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = trim(decl.substr(colon + 1));
    // The suffix is ten characters long. It is cut off so that the value parsers see the bare
    // value; it gives the declaration no extra weight.
    if (value.ends_with("!important")) value = trim(value.substr(0, value.size() - 10));
    out.emplace_back(trim(decl.substr(0, colon)), value);
  }
  return out;
}

bool finite_affine(const Affine& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) && std::isfinite(m.e) &&
         std::isfinite(m.f);
}

// Tells whether the geometry of a gradient is finite. A solid paint has no coordinates and passes.
bool finite_paint(const SvgPaint& paint) {
  if (const auto* l = std::get_if<LinearPaint>(&paint)) {
    return finite_affine(l->transform) && std::isfinite(l->x1) && std::isfinite(l->y1) && std::isfinite(l->x2) &&
           std::isfinite(l->y2);
  }
  if (const auto* r = std::get_if<RadialPaint>(&paint)) {
    return finite_affine(r->transform) && std::isfinite(r->fx) && std::isfinite(r->fy) && std::isfinite(r->fr) &&
           std::isfinite(r->cx) && std::isfinite(r->cy) && std::isfinite(r->r);
  }
  return true;
}

// Limits document text quoted in messages to 40 bytes plus an ellipsis, so a huge attribute cannot
// flood a warning.
std::string clipped(std::string_view v) {
  return v.size() > 40 ? std::string(v.substr(0, 40)) + "…" : std::string(v);
}

// Walks the element tree once and collects paths in `asset_` and messages in `warnings_`. Style,
// matrix and opacity are handed down as arguments, so siblings do not affect each other; what the
// elements share is the view box size, set by `outer_size` before anything is resolved. The tree
// is held by reference and must outlive the painter.
class Painter {
 public:
  explicit Painter(const Tree& tree) : tree_(tree) {}

  // Meant for one call, since it moves the asset out. `tree_.elements` must hold at least the
  // root, at index 0.
  std::expected<SvgAsset, std::string> run() {
    const Element& root = tree_.elements[0];
    // Must come before `apply_properties`: a `stroke-width` in percent on the root is resolved
    // against the view box size stored here.
    auto size = outer_size(root);
    if (!size) return std::unexpected(size.error());
    asset_.width = size->width;
    asset_.height = size->height;
    Style base;
    apply_properties(root, base);
    // A root that is not displayed still gives an asset with its size, but without paths.
    if (base.display_none) return asset_;
    Affine ctm = size->viewport;
    // The viewport matrix stands on the left, so a point goes through the root's own transform
    // first and then into the viewport.
    if (const auto* t = root.get("transform")) ctm = ctm * transform_of(*t);
    draw_children(root, base, ctm, base.opacity);
    return std::move(asset_);
  }

  // Callable on an rvalue only, because it empties the painter's list.
  std::vector<std::string> take_warnings() && { return std::move(warnings_); }

  void warn(std::string text) {
    // The set drops repeated texts and the vector keeps the order of first appearance, so a
    // thousand dashed shapes give one message.
    if (warned_.insert(text).second) warnings_.push_back(std::move(text));
  }

 private:
  // The size of the asset and the matrix from user units to that size.
  struct OuterSize {
    double width, height;
    Affine viewport;
  };

  // ---- size and viewport

  // An outer width or height in points: unitless and px count one to one,
  // physical units convert; relative units give nothing.
  static std::optional<double> outer_points(const Length& l) {
    switch (l.unit) {
      case Unit::none:
      case Unit::px:
      case Unit::pt: return l.value;
      case Unit::pc: return l.value * 12;
      case Unit::in: return l.value * 72;
      case Unit::mm: return l.value * 72 / 25.4;
      case Unit::cm: return l.value * 72 / 2.54;
      default: return std::nullopt;
    }
  }

  // Finds the asset size and the viewport matrix, and stores the view box size for percentages.
  // Two given sides are used as they are. With one side, the view box ratio gives the other: width
  // 200 and viewBox `0 0 100 50` give height 200 * 50 / 100 = 100. With neither, the view box size
  // itself is used, and without a view box that is an error.
  std::expected<OuterSize, std::string> outer_size(const Element& root) {
    std::optional<ViewBox> vb;
    if (const auto* text = root.get("viewBox")) {
      const auto n = parse_numbers(*text);
      if (!n || n->size() != 4) return std::unexpected("the SVG's viewBox `" + clipped(*text) + "` is not four numbers");
      // Written as a negated `>` so that NaN is refused along with zero and negative sides. The
      // sides are divisors further down.
      if (!((*n)[2] > 0) || !((*n)[3] > 0)) {
        return std::unexpected("the SVG's viewBox `" + clipped(*text) + "` has a side that is not positive");
      }
      vb = ViewBox{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
    }
    // Each side: in points for the asset, in user units for the implicit view box.
    struct Side {
      double pt, px;
    };
    // Three outcomes: an error for a size that is not positive and finite, an empty optional for a
    // side that gives no absolute size, or the side in both units.
    const auto side = [&](const char* name) -> std::expected<std::optional<Side>, std::string> {
      const auto* text = root.get(name);
      if (text == nullptr) return std::nullopt;
      const auto l = parse_length(*text);
      // Relative units count as if the attribute were missing. Ruling them out here is also what
      // lets the next lines dereference `outer_points` and `px_per` without a check.
      if (!l || l->unit == Unit::percent || l->unit == Unit::em || l->unit == Unit::ex) return std::nullopt;
      const double pt = *outer_points(*l);
      if (!(pt > 0) || !std::isfinite(pt)) {
        return std::unexpected("the SVG's " + std::string(name) + " `" + clipped(*text) + "` is not positive");
      }
      // The two values differ for physical units: `1in` is 72 points but 96 user units, so without
      // a viewBox a drawing of one inch square maps 96 units onto 72 points.
      return Side{pt, l->value * *px_per(l->unit)};
    };
    const auto w = side("width");
    if (!w) return std::unexpected(w.error());
    const auto h = side("height");
    if (!h) return std::unexpected(h.error());

    double width = 0, height = 0;
    if (*w && *h) {
      width = (*w)->pt, height = (*h)->pt;
    } else if (vb) {
      if (*w) width = (*w)->pt, height = width * vb->h / vb->w;
      else if (*h) height = (*h)->pt, width = height * vb->w / vb->h;
      else width = vb->w, height = vb->h;
    } else {
      return std::unexpected("the SVG has no usable size: give it a width and a height, or a viewBox");
    }
    // Checked again because a side derived from the ratio can overflow to infinity or shrink to
    // zero even when its inputs were fine.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
      return std::unexpected("the SVG has no usable size: its width or height is not a positive finite number");
    }
    // Without a view box both sides are present here, as the other cases have returned an error
    // above.
    const ViewBox box = vb ? *vb : ViewBox{0, 0, (*w)->px, (*h)->px};
    AspectRatio ar;
    if (const auto* text = root.get("preserveAspectRatio")) {
      if (auto parsed = parse_aspect_ratio(*text)) ar = *parsed;
      else invalid("preserveAspectRatio", *text);
    }
    // Percentages refer to the view box and not to the output size: with a view box 100 wide,
    // `50%` is 50 units however large the asset is.
    vp_w_ = box.w;
    vp_h_ = box.h;
    return OuterSize{width, height, viewport_transform(box, ar, width, height)};
  }

  // ---- values

  void invalid(std::string_view attribute, std::string_view value) {
    warn("`" + std::string(attribute) + "` value `" + clipped(value) + "` is not understood; ignored");
  }

  // A transform that does not parse is reported and replaced by a default `Affine`, so the element
  // is still drawn.
  Affine transform_of(const std::string& text) {
    if (auto t = parse_transform(text)) return *t;
    invalid("transform", text);
    return {};
  }

  // A length in user units; percentages of the viewport width, height or
  // normalised diagonal.
  enum class Axis : std::uint8_t { x, y, diagonal };
  // Returns nothing both for a missing attribute and for one that does not parse; the second also
  // leaves a warning. Callers supply their own default.
  std::optional<double> length(const Element& e, const char* name, Axis axis) {
    const auto* text = e.get(name);
    if (text == nullptr) return std::nullopt;
    const auto l = parse_length(*text);
    if (!l) {
      invalid(name, *text);
      return std::nullopt;
    }
    return resolve(*l, axis);
  }

  // The unit must be checked for percent first, since `px_per` has no value for it. For a 300 x
  // 400 view box the diagonal is sqrt((90000 + 160000) / 2), about 353.6, so `10%` on that axis is
  // about 35.4.
  double resolve(const Length& l, Axis axis) const {
    if (l.unit != Unit::percent) return l.value * *px_per(l.unit);
    const double ref = axis == Axis::x   ? vp_w_
                       : axis == Axis::y ? vp_h_
                                         : std::sqrt((vp_w_ * vp_w_ + vp_h_ * vp_h_) / 2);
    return l.value / 100 * ref;
  }

  // An empty result means the text was not understood, while `none` is a valid `Paint` of kind
  // `none`. `url("#g") none` gives id `g` with `has_fallback` and `fallback_none` set. Whether the
  // id exists is decided later, in `gradient`.
  std::optional<Paint> parse_paint(std::string_view text) {
    const std::string_view t = trim(text);
    Paint p;
    if (t == "none") return p;
    if (t == "currentColor") {
      p.kind = Paint::Kind::current_color;
      return p;
    }
    if (t.starts_with("url(")) {
      const auto close = t.find(')');
      if (close == std::string_view::npos) return std::nullopt;
      std::string_view ref = trim(t.substr(4, close - 4));
      // The size check keeps a lone quote from being taken as both the opening and the closing
      // one.
      if (ref.size() >= 2 && (ref.front() == '"' || ref.front() == '\'') && ref.back() == ref.front()) {
        ref = ref.substr(1, ref.size() - 2);
      }
      if (!ref.starts_with('#')) return std::nullopt;  // only references within the document
      p.kind = Paint::Kind::url;
      p.id = std::string(ref.substr(1));
      const std::string_view fallback = trim(t.substr(close + 1));
      if (!fallback.empty()) {
        p.has_fallback = true;
        if (fallback == "none") p.fallback_none = true;
        else if (auto c = parse_color(fallback)) p.fallback = *c;
        else return std::nullopt;
      }
      return p;
    }
    if (auto c = parse_color(t)) {
      p.kind = Paint::Kind::color;
      p.color = *c;
      return p;
    }
    return std::nullopt;
  }

  // ---- the cascade

  void apply(Style& s, std::string_view name, std::string_view raw) {
    const std::string_view value = trim(raw);
    if (value == "inherit") return;  // the parent's value is already there
    bool ok = true;
    if (name == "fill" || name == "stroke") {
      if (auto p = parse_paint(value)) (name == "fill" ? s.fill : s.stroke) = std::move(*p);
      else ok = false;
    } else if (name == "stroke-width") {
      const auto l = parse_length(value);
      if (l && l->value >= 0) s.stroke_width = resolve(*l, Axis::diagonal);
      else ok = false;
    } else if (name == "fill-opacity" || name == "stroke-opacity" || name == "opacity") {
      if (auto v = parse_unit_interval(value)) {
        (name == "fill-opacity" ? s.fill_opacity : name == "stroke-opacity" ? s.stroke_opacity : s.opacity) = *v;
      } else {
        ok = false;
      }
    } else if (name == "color") {
      if (auto c = parse_color(value)) s.color = *c;
      else ok = false;
    } else if (name == "visibility") {
      s.visible = value == "visible";
      ok = value == "visible" || value == "hidden" || value == "collapse";
    } else if (name == "display") {
      s.display_none = value == "none";
    } else if (name == "fill-rule") {
      s.evenodd = value == "evenodd";
      ok = value == "evenodd" || value == "nonzero";
    } else if (name == "stroke-dasharray") {
      const auto n = value == "none" ? std::optional(std::vector<double>{}) : parse_numbers(value);
      // A list of zeros counts as solid: `4 2` sets `dashed`, `0 0` does not.
      s.dashed = n && std::ranges::any_of(*n, [](double d) { return d != 0; });
      ok = n.has_value();
    } else if (name == "stroke-linecap") {
      // The default is stored as an empty string, so `draw` can test for emptiness to decide on a
      // warning. The same holds for `linejoin`.
      s.linecap = value == "butt" ? "" : std::string(value);
    } else if (name == "stroke-linejoin") {
      s.linejoin = value == "miter" ? "" : std::string(value);
    }
    if (!ok) invalid(name, value);
  }

  // Presentation attributes, then the declarations of `style`, which win.
  void apply_properties(const Element& e, Style& s) {
    // These two are not inherited, but `style` arrives as a copy of the parent's. Without the
    // reset, a child of a group at opacity 0.5 would count that 0.5 twice and end at 0.25.
    s.opacity = 1;
    s.display_none = false;
    for (const auto& [name, value] : e.attributes) {
      if (name != "style") apply(s, name, value);
    }
    if (const auto* style = e.get("style")) {
      for (const auto& [name, value] : declarations(*style)) apply(s, name, value);
    }
  }

  // ---- drawing

  void draw_children(const Element& e, const Style& style, const Affine& ctm, double opacity) {
    for (const std::size_t child : e.children) draw(tree_.elements[child], style, ctm, opacity);
  }

  // Resolves one element's style, matrix and opacity, then either recurses into a group or turns a
  // shape into one path in device order, so later elements land later in `asset_.paths`.
  void draw(const Element& e, const Style& parent, const Affine& parent_ctm, double parent_opacity) {
    if (e.tag == Tag::defs || e.tag == Tag::symbol || e.tag == Tag::linear_gradient ||
        e.tag == Tag::radial_gradient || e.tag == Tag::stop) {
      return;  // drawn only where referenced
    }
    Style style = parent;
    apply_properties(e, style);
    // Tested before the group branch, so it drops the whole subtree, unlike `visibility` below.
    if (style.display_none) return;
    Affine ctm = parent_ctm;
    // The parent's matrix stays on the left: the element's own transform acts first on its points.
    if (const auto* t = e.get("transform")) ctm = ctm * transform_of(*t);
    // Group opacity is multiplied into the shapes below: a shape at 0.5 in a group at 0.5 is
    // painted at 0.25, before `fill-opacity` is applied.
    const double opacity = parent_opacity * style.opacity;
    if (e.tag == Tag::g || e.tag == Tag::a) {
      draw_children(e, style, ctm, opacity);
      return;
    }
    // Comes after the group branch because `visibility` is inherited but can be overridden: a
    // hidden group may hold a child that sets `visible`.
    if (!style.visible) return;
    std::vector<PathCmd> local = shape(e);
    if (local.empty()) return;

    SvgPath path;
    // A line encloses no area, so it gets no fill. The fill is worked out from the untransformed
    // outline, since a gradient's bounding box is measured in the element's own user space.
    if (e.tag != Tag::line) path.fill = fill_paint(style, local, ctm, style.fill_opacity * opacity);
    if (auto stroke = stroke_color(style)) {
      // A path has one stroke width, so the matrix is reduced to its mean scale, the square root
      // of the absolute determinant. Scaling by 2 and 8 gives sqrt(16) = 4, and a width of 1
      // becomes 4. A matrix that flattens the shape gives 0 and no stroke.
      const double width = style.stroke_width * std::sqrt(std::abs(ctm.a * ctm.d - ctm.b * ctm.c));
      const double alpha = style.stroke_opacity * opacity;
      if (width > 0 && std::isfinite(width) && alpha > 0) {
        path.stroke = *stroke;
        path.stroke_width = width;
        if (alpha < 1) warn("translucent strokes are drawn opaque");
        if (style.dashed) warn("dashed strokes are drawn solid");
        if (!style.linecap.empty()) warn("stroke-linecap `" + clipped(style.linecap) + "` is drawn as `butt`");
        if (!style.linejoin.empty()) warn("stroke-linejoin `" + clipped(style.linejoin) + "` is drawn as `miter`");
      }
    }
    if (!path.fill && !path.stroke) return;
    // Moves `local` away, so it has to follow `fill_paint`, which still needs the outline.
    path.cmds = transformed(std::move(local), ctm);
    // Coordinates that overflow would poison a renderer's path or surface.
    if (!all_finite(path.cmds) || (path.fill && !finite_paint(*path.fill))) {
      warn("shapes with coordinates out of range are not drawn");
      return;
    }
    if (path.fill && style.evenodd) warn("fill-rule `evenodd` is drawn as `nonzero`");
    asset_.paths.push_back(std::move(path));
  }

  // The element's outline in its own user space; empty when it draws nothing.
  std::vector<PathCmd> shape(const Element& e) {
    const auto num = [&](const char* name, Axis axis, double fallback = 0) {
      return length(e, name, axis).value_or(fallback);
    };
    switch (e.tag) {
      case Tag::path: {
        const auto* d = e.get("d");
        if (d == nullptr) return {};
        PathData data = parse_path_data(*d);
        if (!data.complete) warn("path data with an error is drawn up to the error");
        return std::move(data.cmds);
      }
      case Tag::rect: {
        const double x = num("x", Axis::x), y = num("y", Axis::y);
        const double w = num("width", Axis::x), h = num("height", Axis::y);
        if (!(w > 0) || !(h > 0)) return {};
        std::optional<double> rx = length(e, "rx", Axis::x), ry = length(e, "ry", Axis::y);
        // A negative radius is treated as not given, and a radius not given is copied from the
        // other: `rx` of 5 alone rounds by 5 both ways, and with neither the corners are square.
        if (rx && *rx < 0) rx.reset();
        if (ry && *ry < 0) ry.reset();
        if (!rx) rx = ry;
        if (!ry) ry = rx;
        return rounded_rect_cmds(x, y, w, h, rx.value_or(0), ry.value_or(0));
      }
      case Tag::circle: {
        const double r = num("r", Axis::diagonal);
        if (!(r > 0)) return {};
        return ellipse_cmds(num("cx", Axis::x), num("cy", Axis::y), r, r);
      }
      case Tag::ellipse: {
        std::optional<double> rx = length(e, "rx", Axis::x), ry = length(e, "ry", Axis::y);
        // One given radius serves for both. After these two lines either both are set or neither
        // is, so testing `rx` for presence covers `ry` too.
        if (!rx) rx = ry;
        if (!ry) ry = rx;
        if (!rx || !(*rx > 0) || !(*ry > 0)) return {};
        return ellipse_cmds(num("cx", Axis::x), num("cy", Axis::y), *rx, *ry);
      }
      case Tag::line:
        return {MoveTo{num("x1", Axis::x), num("y1", Axis::y)}, LineTo{num("x2", Axis::x), num("y2", Axis::y)}};
      case Tag::polyline:
      case Tag::polygon: {
        const auto* text = e.get("points");
        if (text == nullptr) return {};
        Scanner sc(*text);
        std::vector<PathCmd> cmds;
        sc.skip_blanks();
        // Each pass either reads a full pair or breaks out, so the loop ends. `0,0 10,0 10` keeps
        // two points, reports the text and draws one segment.
        while (!sc.at_end()) {
          const auto x = sc.number();
          sc.skip_separator();
          const auto y = x ? sc.number() : std::nullopt;
          if (!y) {  // drawn up to the last whole pair
            invalid("points", *text);
            break;
          }
          sc.skip_separator();
          if (cmds.empty()) cmds.push_back(MoveTo{*x, *y});
          else cmds.push_back(LineTo{*x, *y});
        }
        // A single point has no outline to draw.
        if (cmds.size() < 2) return {};
        if (e.tag == Tag::polygon) cmds.push_back(Close{});
        return cmds;
      }
      default: return {};
    }
  }

  // ---- paint

  static SvgPaint solid(const Rgb& c, double alpha) {
    if (alpha >= 1) return SolidPaint{c.r, c.g, c.b};
    // A solid paint has no alpha; two equal stops carry it.
    const auto a = static_cast<float>(alpha);
    // Both stops are the same, so the colour does not depend on where the gradient line lies and
    // the coordinates may be arbitrary, as long as the ends differ.
    return LinearPaint{0, 0, 1, 0, {}, Spread::pad, {{0, c.r, c.g, c.b, a}, {1, c.r, c.g, c.b, a}}};
  }

  // `alpha` is the product of `fill-opacity` and the accumulated opacity. `local` must be in user
  // space and `ctm` must lead from there to the asset. An empty result means the shape has no
  // fill.
  std::optional<SvgPaint> fill_paint(const Style& s, const std::vector<PathCmd>& local, const Affine& ctm,
                                     double alpha) {
    if (!(alpha > 0)) return std::nullopt;
    switch (s.fill.kind) {
      case Paint::Kind::none: return std::nullopt;
      case Paint::Kind::color: return solid(s.fill.color, alpha);
      case Paint::Kind::current_color: return solid(s.color, alpha);
      case Paint::Kind::url: {
        const std::size_t* g = gradient(s.fill.id);
        if (g == nullptr) {
          // The fallback colour applies when the id names no gradient. Without one, or with
          // `none`, the shape stays unfilled.
          if (!s.fill.has_fallback || s.fill.fallback_none) return std::nullopt;
          return solid(s.fill.fallback, alpha);
        }
        return gradient_paint(*g, local, ctm, alpha);
      }
    }
    return std::nullopt;
  }

  // A stroke takes a single colour, so a gradient is reduced to its last stop. Opacity is left to
  // the caller.
  std::optional<Rgb> stroke_color(const Style& s) {
    switch (s.stroke.kind) {
      case Paint::Kind::none: return std::nullopt;
      case Paint::Kind::color: return s.stroke.color;
      case Paint::Kind::current_color: return s.color;
      case Paint::Kind::url: {
        const std::size_t* g = gradient(s.stroke.id);
        if (g == nullptr) {
          if (!s.stroke.has_fallback || s.stroke.fallback_none) return std::nullopt;
          return s.stroke.fallback;
        }
        const std::vector<Stop> stops = stops_of(chain(*g));
        if (stops.empty()) return std::nullopt;
        warn("gradient strokes are drawn in a single colour");
        return stops.back().color;
      }
    }
    return std::nullopt;
  }

  // Looks up an id and accepts gradients only; an id of some other element counts as unknown. The
  // pointer refers into the tree's own map.
  const std::size_t* gradient(const std::string& id) const {
    const auto it = tree_.ids.find(id);
    if (it == tree_.ids.end()) return nullptr;
    const Tag t = tree_.elements[it->second].tag;
    return t == Tag::linear_gradient || t == Tag::radial_gradient ? &it->second : nullptr;
  }

  // The gradient and those it refers to through `href`, nearest first.
  std::vector<const Element*> chain(std::size_t start) const {
    std::vector<const Element*> out;
    std::set<std::size_t> seen;
    std::optional<std::size_t> at = start;
    while (at && out.size() < max_href_chain && seen.insert(*at).second) {
      const Element& e = tree_.elements[*at];
      out.push_back(&e);
      at.reset();
      if (const auto* href = e.get("href"); href != nullptr && href->starts_with('#')) {
        if (const std::size_t* next = gradient(href->substr(1))) at = *next;
      }
    }
    return out;
  }

  // The first value of an attribute along the chain; `same_tag` limits the
  // search to gradients of the first one's kind.
  static const std::string* inherited(const std::vector<const Element*>& chain, const char* name,
                                      bool same_tag = false) {
    for (const Element* e : chain) {
      if (same_tag && e->tag != chain.front()->tag) continue;
      if (const auto* v = e->get(name)) return v;
    }
    return nullptr;
  }

  // Takes all stops from the nearest gradient that has some. Stops of different gradients in the
  // chain are not mixed.
  std::vector<Stop> stops_of(const std::vector<const Element*>& chain) {
    for (const Element* g : chain) {
      std::vector<Stop> stops;
      for (const std::size_t child : g->children) {
        const Element& e = tree_.elements[child];
        if (e.tag != Tag::stop) continue;
        stops.push_back(stop_of(e, stops.empty() ? 0.0 : stops.back().offset));
      }
      if (!stops.empty()) return stops;
    }
    return {};
  }

  Stop stop_of(const Element& e, double previous) {
    // A stop reads its own colour and opacity, from attributes or `style`.
    Rgb color{0, 0, 0}, current{0, 0, 0};
    double alpha = 1;
    // The declarations of `style` are appended after the attributes, and the loop below lets the
    // last one win, so `style` takes precedence.
    std::vector<std::pair<std::string_view, std::string_view>> decls(e.attributes.begin(), e.attributes.end());
    if (const auto* style = e.get("style")) {
      const auto more = declarations(*style);
      decls.insert(decls.end(), more.begin(), more.end());
    }
    std::string_view stop_color = "black";
    for (const auto& [name, value] : decls) {
      if (name == "stop-color") stop_color = value;
      else if (name == "color") current = parse_color(value).value_or(current);
      else if (name == "stop-opacity") alpha = parse_unit_interval(value).value_or(alpha);
    }
    // Resolved after the loop so that `color` counts even when it is declared after `stop-color`.
    if (trim(stop_color) == "currentColor") color = current;
    else if (auto c = parse_color(stop_color)) color = *c;
    else invalid("stop-color", stop_color);
    double offset = 0;
    if (const auto* text = e.get("offset")) {
      if (auto v = parse_unit_interval(*text)) offset = *v;
      else invalid("offset", *text);
    }
    // Keeps offsets from running backwards: 0.5 followed by 0.2 becomes 0.5 and 0.5, a hard edge.
    return {std::max(offset, previous), color, alpha};
  }

  // A gradient coordinate: a fraction (or percentage) of the bounding box,
  // or a length in user space.
  double coordinate(const std::string* text, double fallback, bool bbox_units, Axis axis) {
    if (text == nullptr) return fallback;
    const auto l = parse_length(*text);
    if (!l) {
      invalid("gradient coordinate", *text);
      return fallback;
    }
    if (bbox_units) return l->unit == Unit::percent ? l->value / 100 : l->value;
    return resolve(*l, axis);
  }

  // Builds the paint from the chain of gradients. Coordinates stay in gradient space, and
  // `to_user` carries them through `gradientTransform`, the bounding box if used, and `ctm`. No
  // stops means no paint, and one stop means a solid colour.
  std::optional<SvgPaint> gradient_paint(std::size_t index, const std::vector<PathCmd>& local, const Affine& ctm,
                                         double alpha) {
    const auto ch = chain(index);
    std::vector<Stop> stops = stops_of(ch);
    if (stops.empty()) return std::nullopt;
    if (stops.size() == 1) return solid(stops[0].color, alpha * stops[0].alpha);

    const std::string* units = inherited(ch, "gradientUnits");
    const bool bbox_units = units == nullptr || trim(*units) != "userSpaceOnUse";
    Affine to_user = ctm;
    if (bbox_units) {
      const auto b = bounds(local);
      if (!b || !(b->x1 - b->x0 > 0) || !(b->y1 - b->y0 > 0)) return std::nullopt;  // no box to span
      // Maps the unit square onto the box. For a box from (10, 5) to (30, 15) the matrix is {20,
      // 0, 0, 10, 10, 5}, which takes (0.5, 0.5) to the centre (20, 10).
      to_user = to_user * Affine{b->x1 - b->x0, 0, 0, b->y1 - b->y0, b->x0, b->y0};
    }
    if (const auto* t = inherited(ch, "gradientTransform")) {
      // Multiplied on the right, after the box, so it acts on the gradient's coordinates before
      // they are stretched to the box.
      if (auto m = parse_transform(*t)) to_user = to_user * *m;
      else invalid("gradientTransform", *t);
    }
    Spread spread = Spread::pad;
    if (const auto* s = inherited(ch, "spreadMethod")) {
      const std::string_view v = trim(*s);
      if (v == "reflect") spread = Spread::reflect;
      else if (v == "repeat") spread = Spread::repeat;
      else if (v != "pad") invalid("spreadMethod", v);
    }
    std::vector<GradientStop> out;
    for (const Stop& s : stops) {
      // The opacity of the stop and that of the shape multiply: 0.5 and 0.5 give 0.25.
      out.push_back({static_cast<float>(s.offset), s.color.r, s.color.g, s.color.b,
                     static_cast<float>(std::clamp(s.alpha * alpha, 0.0, 1.0))});
    }
    // A gradient with nothing to spread over paints its last stop.
    const auto last = [&] { return solid(stops.back().color, alpha * stops.back().alpha); };
    const auto at = [&](const char* name, double fallback, Axis axis) {
      return coordinate(inherited(ch, name, true), fallback, bbox_units, axis);
    };
    // What 100% amounts to in the gradient's units, used for defaults. With nothing given, a
    // linear gradient runs from the left edge to the right.
    const double full_x = bbox_units ? 1 : vp_w_, full_y = bbox_units ? 1 : vp_h_;
    if (ch.front()->tag == Tag::linear_gradient) {
      const double x1 = at("x1", 0, Axis::x), y1 = at("y1", 0, Axis::y);
      const double x2 = at("x2", full_x, Axis::x), y2 = at("y2", 0, Axis::y);
      if (x1 == x2 && y1 == y2) return last();
      return LinearPaint{x1, y1, x2, y2, to_user, spread, std::move(out)};
    }
    const double cx = at("cx", full_x / 2, Axis::x), cy = at("cy", full_y / 2, Axis::y);
    // The default radius of 50%: half the unit box, or half the normalised diagonal that `resolve`
    // uses for percentages.
    const double half_diag = bbox_units ? 0.5 : std::sqrt((vp_w_ * vp_w_ + vp_h_ * vp_h_) / 2) / 2;
    const double r = at("r", half_diag, Axis::diagonal);
    // The focal point falls back to the resolved centre, so `cx` and `cy` have to be read first.
    const double fx = at("fx", cx, Axis::x), fy = at("fy", cy, Axis::y), fr = at("fr", 0, Axis::diagonal);
    // A negative radius gives no paint, while a radius of exactly zero is painted with the last
    // stop.
    if (r < 0 || fr < 0) return std::nullopt;
    if (r == 0) return last();
    return RadialPaint{fx, fy, fr, cx, cy, r, to_user, spread, std::move(out)};
  }

  const Tree& tree_;
  SvgAsset asset_;
  double vp_w_ = 0, vp_h_ = 0;  // the view box in user units, for percentages
  std::vector<std::string> warnings_;
  // The texts already in `warnings_`, kept apart so that the list can keep its order.
  std::set<std::string> warned_;
};

}  // namespace

// Reads the tree, then paints it. A failure in either step returns its error without a drawing.
// The tree stays in this function for as long as the painter refers to it.
std::expected<Drawing, std::string> read_svg(std::span<const std::uint8_t> document, Limits limits) {
  auto tree = read_tree(document, limits);
  if (!tree) return std::unexpected(tree.error());
  Painter painter(*tree);
  // Reported before `run`, so messages about skipped elements come ahead of those raised while
  // drawing.
  for (const std::string& name : tree->skipped) {
    painter.warn(name == "svg" ? "nested `<svg>` elements are not drawn" : "`<" + name + ">` elements are not drawn");
  }
  auto asset = painter.run();
  if (!asset) return std::unexpected(asset.error());
  return Drawing{std::move(*asset), std::move(painter).take_warnings()};
}

}  // namespace vornask::image::svg
