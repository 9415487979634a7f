// Border width, colour and pattern: one value for all sides or a per-side
// mapping, stored as written; sides() resolves unset sides.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornask::style {

enum class BorderStyleKind : std::uint8_t { solid, double_, dashed, dotted };
inline constexpr std::array<std::string_view, 4> border_style_kind_keywords{"solid", "double", "dashed", "dotted"};

enum class SideForm : std::uint8_t { Uniform, PerSide };

// The shared shape of the three values: four optional sides (top, right,
// bottom, left) and the written form. A Uniform value has all four set to
// the one value; a Uniform never equals a PerSide, even with equal sides.
template <class T>
struct Sided {
  std::array<std::optional<T>, 4> values{};
  SideForm form = SideForm::PerSide;

  static Sided uniform(T v) { return {{v, v, v, v}, SideForm::Uniform}; }

  // Each side's value, `unset` where none is set.
  std::array<T, 4> sides_or(const T& unset) const {
    std::array<T, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) out[i] = values[i].value_or(unset);
    return out;
  }

  friend bool operator==(const Sided&, const Sided&) = default;
};

// Points, never below zero.
struct BorderWidth : Sided<double> {
  std::array<double, 4> sides() const { return sides_or(0.0); }
};

// Colour texts as written; not checked here.
struct BorderColor : Sided<std::string> {
  std::array<std::optional<std::string>, 4> sides() const { return values; }
};

struct BorderStyle : Sided<BorderStyleKind> {
  std::array<BorderStyleKind, 4> sides() const { return sides_or(BorderStyleKind::solid); }
};
}  // namespace vornask::style
