// The record of a character grid item: one character per square cell, as on
// manuscript paper or the entry boxes of a form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/box_model.hpp"
#include "geometry/length.hpp"
#include "model/binding.hpp"
#include "model/owned.hpp"
#include "model/visibility.hpp"
#include "style/style.hpp"
#include "style/writing.hpp"

namespace vornask::model {

// Line-breaking rules that assign characters to cells.
enum class KinsokuMode : std::uint8_t { school, none };
inline constexpr std::array<std::string_view, 2> kinsoku_mode_keywords{"school", "none"};

// Opt-in reading of the content as a markup notation.
enum class Markup : std::uint8_t { aozora };
inline constexpr std::array<std::string_view, 1> markup_keywords{"aozora"};

// The counts are kept as written, 0 and huge values included; layout clamps
// them to its cell cap.
struct CharGridSpec {
  std::uint64_t chars_per_line = 0;
  std::uint64_t lines = 0;
  std::optional<geometry::Length> cell_size;  // absent: derived from the width
  std::optional<geometry::Length> line_gap;   // also the band of ruby readings
  std::optional<geometry::Length> char_gap;

  friend bool operator==(const CharGridSpec&, const CharGridSpec&) = default;
};

struct CharGridItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  Owned<geometry::OptBox> box;
  std::optional<std::string> text;
  Owned<Binding> data;  // drawn instead of `text` when both are set
  BindingMap bindings;
  CharGridSpec grid;
  std::optional<style::WritingMode> writing_mode;
  std::optional<KinsokuMode> kinsoku;
  std::optional<Markup> markup;
  std::optional<geometry::Length> ruby_size;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const CharGridItem&, const CharGridItem&) = default;
};
}  // namespace vornask::model
