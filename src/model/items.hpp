// The text, rect, line and image items.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/box_model.hpp"
#include "geometry/length.hpp"
#include "geometry/point_spec.hpp"
#include "model/binding.hpp"
#include "model/link.hpp"
#include "model/marks.hpp"
#include "model/owned.hpp"
#include "model/ruby.hpp"
#include "model/spans.hpp"
#include "model/visibility.hpp"
#include "style/line_style.hpp"
#include "style/style.hpp"

namespace vornask::model {

using geometry::OptBox;

struct TextItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  // Null when no box is written; Owned does not check on dereference, so test it first.
  Owned<OptBox> box;
  std::optional<std::string> text;
  Owned<Binding> data;
  BindingMap bindings;
  std::vector<Span> spans;
  std::vector<std::string> style_names;
  // Reads as a default Style when unset, so it needs no null test.
  Defaulted<style::Style> style;
  std::optional<Link> link;
  Owned<TextMark> mark;  // empty: no mark
  std::vector<RubyPair> ruby;
  std::optional<geometry::Length> ruby_size;

  // Compares by content: Owned members compare what they point to, and an unset style equals one
  // that holds default values.
  friend bool operator==(const TextItem&, const TextItem&) = default;
};

struct RectItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  // Defaulted where the other items here use Owned: code can dereference it without a test, and an
  // unset box reads as a default OptBox.
  Defaulted<OptBox> box;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const RectItem&, const RectItem&) = default;
};

struct LineItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  // Both ends are plain values with no unset state, so the reader has to require both keys.
  geometry::PointSpec from;
  geometry::PointSpec to;
  // A LineStyle of its own; lines take no style names.
  style::LineStyle style;

  friend bool operator==(const LineItem&, const LineItem&) = default;
};

// How an image is scaled into its content box (always centred).
enum class ImageFit : std::uint8_t { contain, stretch, cover, none };
inline constexpr std::array<std::string_view, 4> image_fit_keywords{"contain", "stretch", "cover", "none"};

struct ImageItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  Owned<OptBox> box;
  std::optional<std::string> src;         // asset path, data: URI or inline SVG
  Owned<Binding> data;   // params-bound source
  BindingMap bindings;
  // Stays empty when not written, which keeps an absent fit distinct from a written `contain`.
  std::optional<ImageFit> fit;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;
  std::optional<Link> link;

  friend bool operator==(const ImageItem&, const ImageItem&) = default;
};
}  // namespace vornask::model
