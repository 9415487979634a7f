// The template's `page`: paper size, orientation and margin, with the page
// dimensions layout works in.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "geometry/length.hpp"
#include "geometry/page_margin.hpp"

namespace vornask::geometry {

enum class Orientation : std::uint8_t { portrait = 0, landscape = 1 };
inline constexpr std::array<std::string_view, 2> orientation_keywords{"portrait", "landscape"};

// Largest custom page side, in points.
inline constexpr double max_page_side_pt = 14400;

struct PageSizeRepr;

struct PageSize {
  enum class Preset : std::uint8_t { A3, A4, A5, B4, B5, Letter, Legal, Tabloid };
  struct Custom {
    Length w;
    Length h;
    friend bool operator==(const Custom&, const Custom&) = default;
  };

  std::variant<Preset, Custom> value = Preset::A4;

  static std::expected<PageSize, std::string> try_from(const PageSizeRepr& repr);
  bool is_default() const;

  friend bool operator==(const PageSize&, const PageSize&) = default;
};

// Preset names in declared order (index = preset).
inline constexpr std::array<std::string_view, 8> page_size_names{"A3", "A4",     "A5",    "B4",
                                                                 "B5", "Letter", "Legal", "Tabloid"};

// Portrait width and height of a preset in points (B4/B5 are JIS B).
std::pair<double, double> preset_dimensions(PageSize::Preset preset);

// A size as written: a name, or a { w, h } mapping.
struct PageSizeRepr {
  std::variant<std::string, PageSize::Custom> value;
};

struct PageSpec {
  PageSize size{};
  Orientation orientation = Orientation::portrait;
  PageMargin margin{};

  // Width and height in points; landscape swaps presets, never a custom size.
  std::pair<double, double> dimensions_pt() const;
  bool is_default() const;

  friend bool operator==(const PageSpec&, const PageSpec&) = default;
};
}  // namespace vornask::geometry
