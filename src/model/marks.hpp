// The drawn answers of a form: a check box, an oval item, and the oval laid
// over a text item's glyphs. Whether a tick or oval is drawn never moves
// anything.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geometry/box_model.hpp"
#include "geometry/length.hpp"
#include "model/owned.hpp"
#include "model/predicate.hpp"
#include "model/visibility.hpp"
#include "style/style.hpp"

namespace vornask::model {

struct CheckboxItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  Owned<geometry::OptBox> box;
  std::optional<bool> checked;       // ignored while `data` is set
  std::optional<MarkBinding> data;   // decides the tick alone when set
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const CheckboxItem&, const CheckboxItem&) = default;
};

struct EllipseItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  Owned<geometry::OptBox> box;
  std::optional<std::string> anchor;  // the id of the item to circle
  std::optional<MarkBinding> data;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const EllipseItem&, const EllipseItem&) = default;
};

struct TextMark {
  std::optional<MarkBinding> data;
  std::optional<geometry::Length> padding;
  std::vector<std::string> style_names;
  style::Style style;

  friend bool operator==(const TextMark&, const TextMark&) = default;
};
}  // namespace vornask::model
