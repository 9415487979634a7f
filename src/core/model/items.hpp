// The text, rect, line and image items.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/box_model.hpp"
#include "core/geometry/length.hpp"
#include "core/geometry/point_spec.hpp"
#include "core/model/binding.hpp"
#include "core/model/link.hpp"
#include "core/model/marks.hpp"
#include "core/model/owned.hpp"
#include "core/model/ruby.hpp"
#include "core/model/spans.hpp"
#include "core/model/visibility.hpp"
#include "core/style/line_style.hpp"
#include "core/style/style.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::core::template_::items {

using geometry::box_model::OptBox;

// Content can come from `text`, `data` or `spans`; the record keeps whichever were written and
// does not choose between them.
struct TextItem {
  std::optional<std::string> id;
  // Empty means no predicate. Copying the item clones the predicate, so two copies never share
  // one.
  Owned<visibility::VisibleBinding> visible;
  Owned<OptBox> box;
  std::optional<std::string> text;
  Owned<binding::Binding> data;
  binding::BindingMap bindings;
  std::vector<spans::Span> spans;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;
  std::optional<link::Link> link;
  Owned<marks::TextMark> mark;  // empty: no mark
  std::vector<ruby::RubyPair> ruby;
  std::optional<length::Length> ruby_size;

  // Owned members compare by pointee, so two separately allocated items with equal content are
  // equal.
  friend bool operator==(const TextItem&, const TextItem&) = default;
};

struct RectItem {
  std::optional<std::string> id;
  Owned<visibility::VisibleBinding> visible;
  // Not an Owned as in the text and image items, where an empty pointer can stand for a missing
  // box: rect_record requires the key.
  Defaulted<OptBox> box;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const RectItem&, const RectItem&) = default;
};

// Placed by its two end points instead of a box. It has a style type of its own and no
// `style_names`, unlike the other items here.
struct LineItem {
  std::optional<std::string> id;
  Owned<visibility::VisibleBinding> visible;
  geometry::point_spec::PointSpec from;
  geometry::point_spec::PointSpec to;
  style::LineStyle style;

  friend bool operator==(const LineItem&, const LineItem&) = default;
};

// How an image is scaled into its content box (always centred).
enum class ImageFit : std::uint8_t { contain, stretch, cover, none };
// In the order of the enumerators: ImageFit::cover is 2 and entry 2 is "cover". A new mode must be
// added at the same position in both, and the array size raised.
inline constexpr std::array<std::string_view, 4> image_fit_keywords{"contain", "stretch", "cover", "none"};

struct ImageItem {
  std::optional<std::string> id;
  Owned<visibility::VisibleBinding> visible;
  Owned<OptBox> box;
  std::optional<std::string> src;         // asset path, data: URI or inline SVG
  Owned<binding::Binding> data;   // params-bound source
  binding::BindingMap bindings;
  // Empty means the template gave no fit, which stays distinct from an explicit "contain"; no
  // default is filled in here.
  std::optional<ImageFit> fit;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;
  std::optional<link::Link> link;

  friend bool operator==(const ImageItem&, const ImageItem&) = default;
};

platform::yaml::Result<TextItem> read_text_item(platform::yaml::Input in);
platform::yaml::Result<RectItem> read_rect_item(platform::yaml::Input in);
platform::yaml::Result<LineItem> read_line_item(platform::yaml::Input in);
// For a value that must be one of the four keywords; the variant below also accepts null.
platform::yaml::Result<ImageFit> read_image_fit(platform::yaml::Input in);
// Null gives none.
platform::yaml::Result<std::optional<ImageFit>> read_option_image_fit(platform::yaml::Input in);
platform::yaml::Result<ImageItem> read_image_item(platform::yaml::Input in);

}  // namespace vornask::core::template_::items
