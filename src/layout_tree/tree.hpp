// The laid-out document: pages of drawable items in paint order. Layout
// builds it, the renderers draw it and the inspection output writes it; all
// three read the same records. Geometry is in points from the page's top-left
// corner, y growing downwards. Fields are in their declared (inspection)
// order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "image/path.hpp"
#include "style/enums.hpp"
#include "style/writing.hpp"

namespace vornask::layout_tree {

// Components meant to lie in 0..1.
using Color = image::Rgb;

struct Corners {
  double rx = 0, ry = 0;
  friend bool operator==(const Corners&, const Corners&) = default;
};

struct Dash {
  double on = 0, off = 0;
  friend bool operator==(const Dash&, const Dash&) = default;
};

struct RectShape {
  double x = 0, y = 0, w = 0, h = 0;
  std::optional<Color> stroke{};
  double stroke_width = 0;
  std::optional<Color> fill{};
  float opacity = 1;
  Corners radius{};
  std::optional<Dash> dash{};
  friend bool operator==(const RectShape&, const RectShape&) = default;
};

struct LineShape {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 0;
  Color color{0, 0, 0};
  float opacity = 1;
  std::optional<Dash> dash{};
  friend bool operator==(const LineShape&, const LineShape&) = default;
};

struct ImageShape {
  std::string asset_id{};  // the asset store's key
  double x = 0, y = 0, w = 0, h = 0;
  float opacity = 1;
  std::optional<std::string> link{};
  friend bool operator==(const ImageShape&, const ImageShape&) = default;
};

struct PathShape {
  std::vector<image::PathCmd> cmds{};
  std::optional<Color> stroke{};
  double stroke_width = 0;
  std::optional<Color> fill{};
  float opacity = 1;
  friend bool operator==(const PathShape&, const PathShape&) = default;
};

// A decoration line: `offset` is added to the line's y in horizontal text and
// to the column's x in vertical text.
struct DecorationSpec {
  double offset = 0, thickness = 0;
  friend bool operator==(const DecorationSpec&, const DecorationSpec&) = default;
};

// A piece of a line set in its own style. In vertical text `x` is the run's
// offset down its column and `width` its length down the column.
struct TextRun {
  std::string text{};
  std::uint32_t span = 0;  // the rich-text span the run comes from
  double x = 0, width = 0;
  std::string font_id{};
  std::vector<std::string> fallback_ids{};
  double font_size = 0, letter_spacing = 0;
  Color color{0, 0, 0};
  bool synthetic_bold = false, synthetic_italic = false;
  std::vector<DecorationSpec> decorations{};
  std::optional<std::string> link{};
  std::optional<style::TextCombine> combine{};
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// A line, or a column of vertical text (`y` its top, `width` its length).
// No runs: the whole line is set in the block's own style.
struct TextLine {
  std::string text{};
  double x = 0, y = 0, width = 0;
  std::vector<TextRun> runs{};
  friend bool operator==(const TextLine&, const TextLine&) = default;
};

// A value that the items carrying the same one share: copying the holder
// shares it, and the first change through edit() gives the holder a copy of
// its own, so holders behave as plain values. An empty holder reads as T{}.
template <class T>
class Shared {
 public:
  Shared() = default;
  Shared(T value) : p_(std::make_shared<T>(std::move(value))) {}  // NOLINT: a value is held as it is

  const T& operator*() const { return p_ ? *p_ : empty(); }
  const T* operator->() const { return &**this; }
  // The holder's own copy, to change.
  T& edit() {
    if (!p_) {
      p_ = std::make_shared<T>();
    } else if (p_.use_count() > 1) {
      p_ = std::make_shared<T>(*p_);
    }
    return *p_;
  }
  // True when both read the one stored value.
  bool shares(const Shared& other) const { return p_ == other.p_; }

  friend bool operator==(const Shared& a, const Shared& b) { return a.p_ == b.p_ || *a == *b; }

 private:
  static const T& empty() {
    static const T value{};
    return value;
  }
  std::shared_ptr<T> p_;
};

// What every line of a text block is set in. Blocks of the same style share
// one record (see TextStylePool), so a block is its lines and a pointer.
struct TextStyle {
  std::string font_id{};
  std::vector<std::string> fallback_ids{};
  double font_size = 0;
  double line_height = 0;  // between lines, or between columns in vertical text
  double letter_spacing = 0;
  Color color{0, 0, 0};
  bool synthetic_bold = false, synthetic_italic = false;
  std::vector<DecorationSpec> decorations{};
  float opacity = 1;
  std::optional<double> baseline{};  // below a line's top
  std::optional<std::string> link{};
  style::TextSpacingTrim text_spacing_trim = style::TextSpacingTrim::space_all;
  std::optional<style::TextOrientation> vertical{};  // present only for vertical writing
  std::optional<style::TextCombine> text_combine{};
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Hands out one shared record for equal styles among the last few it saw:
// the cells of a table column, the lines of a document's body text.
class TextStylePool {
 public:
  Shared<TextStyle> intern(TextStyle style);

 private:
  static constexpr std::size_t slots = 8;
  std::array<Shared<TextStyle>, slots> recent_{};
  std::size_t used_ = 0, next_ = 0;
};

struct TextBlock {
  Shared<TextStyle> style{};
  std::vector<TextLine> lines{};

  // One run of a line with every style value resolved, borrowing from the
  // block and the line.
  struct RunView {
    std::string_view text{};
    std::string_view font_id{};
    std::span<const std::string> fallback_ids{};
    std::span<const DecorationSpec> decorations{};
    double x = 0, width = 0, font_size = 0, letter_spacing = 0;
    std::optional<std::string_view> link{};
    Color color{0, 0, 0};
    bool synthetic_bold = false, synthetic_italic = false;
    style::TextSpacingTrim text_spacing_trim = style::TextSpacingTrim::space_all;
    bool line_start = false;  // the first view of the line
  };

  // The line's runs in order; a line without runs gives one view in the
  // block's style. A run carries only its own link, never the block's.
  std::vector<RunView> line_runs(const TextLine& line) const;

  friend bool operator==(const TextBlock&, const TextBlock&) = default;
};

// Items drawn clipped to a rectangle (with corner radii). A template over
// the item type so that `items{}` is instantiated where a clip is built, once
// LayoutItem is complete: a vector's members may not be used before its
// element type is complete, and some compilers instantiate an initializer of
// a plain class at the class's end.
template <class Item>
struct BasicClipShape {
  double x = 0, y = 0, w = 0, h = 0;
  Corners radius{};
  std::vector<Item> items{};
  friend bool operator==(const BasicClipShape&, const BasicClipShape&) = default;
};

struct LayoutItem;
using ClipShape = BasicClipShape<LayoutItem>;

enum class ItemKind : std::uint8_t { text, rect, line, image, path, clip };
inline constexpr std::string_view item_kind_names[] = {"text", "rect", "line", "image", "path", "clip"};

// One drawable of a page; the alternatives are in ItemKind order.
struct LayoutItem {
  std::variant<TextBlock, RectShape, LineShape, ImageShape, PathShape, ClipShape> v{};

  LayoutItem() = default;
  template <class T>
    requires std::is_constructible_v<decltype(v), T&&>
  LayoutItem(T&& shape) : v(std::forward<T>(shape)) {}  // NOLINT: an item is its shape

  ItemKind kind() const { return static_cast<ItemKind>(v.index()); }
  std::string_view kind_name() const { return item_kind_names[v.index()]; }

  friend bool operator==(const LayoutItem&, const LayoutItem&) = default;
};

struct DocumentMetadata {
  std::string title{};
  std::optional<std::string> description{};
  std::vector<std::string> keywords{};
  std::optional<std::string> language{};
  std::vector<std::string> authors{};
  friend bool operator==(const DocumentMetadata&, const DocumentMetadata&) = default;
};

struct LayoutPage {
  std::vector<LayoutItem> items{};  // paint order
  friend bool operator==(const LayoutPage&, const LayoutPage&) = default;
};

// Every page has the same size.
struct LayoutDocument {
  double page_width = 0, page_height = 0;
  std::vector<LayoutPage> pages{};
  DocumentMetadata metadata;
  friend bool operator==(const LayoutDocument&, const LayoutDocument&) = default;
};

// The outlines are the image module's, shared with its SVG shapes.
using image::quarter_arc_kappa;
using image::rounded_rect_cmds;

}  // namespace vornask::layout_tree
