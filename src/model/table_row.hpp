// How a table describes its body rows once: height, base layer, zebra layer
// and data-driven layers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geometry/length.hpp"
#include "model/owned.hpp"
#include "model/predicate.hpp"
#include "style/style.hpp"

namespace vornask::model {

// A style layer applied to the rows whose own element satisfies `when`.
struct RowConditionalStyle {
  MarkBinding when;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const RowConditionalStyle&, const RowConditionalStyle&) = default;
};

struct RowSpec {
  std::optional<geometry::Length> min_height;
  std::optional<geometry::Length> height;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;
  std::vector<std::string> alternate_style_names;
  Defaulted<style::Style> alternate_style;  // laid over the rows at odd positions
  std::vector<RowConditionalStyle> conditional_styles;

  // True when every key is at its default (an empty style counts as unset).
  bool is_empty() const;

  friend bool operator==(const RowSpec&, const RowSpec&) = default;
};
}  // namespace vornask::model
