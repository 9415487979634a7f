// One table column: a bound value drawn as text, QR code or image, or a
// per-row cell container.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/length.hpp"
#include "model/binding.hpp"
#include "model/container.hpp"
#include "model/items.hpp"
#include "model/owned.hpp"
#include "style/style.hpp"

namespace vornask::model {

enum class ColumnType : std::uint8_t { text, qr_code, image };
inline constexpr std::array<std::string_view, 3> column_type_keywords{"text", "qr_code", "image"};

// Both `data` and `cell`, or neither, read fine; validation refuses them.
// `type` and `fit` stay absent unless written, so a written default is
// still seen as a conflict beside `cell`.
struct Column {
  std::optional<std::string> id;
  std::optional<std::string> label;  // filled from the top-level params
  std::optional<ColumnType> type;
  std::optional<ImageFit> fit;
  Owned<Binding> data;  // relative to the row's element
  Owned<ContainerItem> cell;
  std::optional<geometry::Length> width;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const Column&, const Column&) = default;
};
}  // namespace vornask::model
