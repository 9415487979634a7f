// The page break, page number, QR code and list items.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/box_model.hpp"
#include "model/binding.hpp"
#include "model/owned.hpp"
#include "model/visibility.hpp"
#include "style/style.hpp"

namespace vornask::model {

using geometry::OptBox;

struct PageBreakItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;

  friend bool operator==(const PageBreakItem&, const PageBreakItem&) = default;
};

struct PageNumberItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  Owned<OptBox> box;
  // `{page}` and `{pages}` are replaced; absent draws "{page} / {pages}".
  std::optional<std::string> format;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const PageNumberItem&, const PageNumberItem&) = default;
};

// Error-correction level, from L to H.
enum class EcLevel : std::uint8_t { low, medium, quartile, high };
inline constexpr std::array<std::string_view, 4> ec_level_keywords{"low", "medium", "quartile", "high"};

struct QrCodeItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  Owned<OptBox> box;
  std::optional<std::string> text;
  Owned<Binding> data;  // used instead of `text` when set
  BindingMap bindings;
  std::optional<EcLevel> error_correction;
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const QrCodeItem&, const QrCodeItem&) = default;
};

struct ListItem {
  std::optional<std::string> id;
  Owned<VisibleBinding> visible;
  Owned<OptBox> box;
  Binding data;                    // the array drawn, one line per entry
  std::optional<std::string> text;          // the per-entry template
  BindingMap bindings;
  std::optional<std::string> overflow_text;  // `{count}`: entries left out
  std::vector<std::string> style_names;
  Defaulted<style::Style> style;

  friend bool operator==(const ListItem&, const ListItem&) = default;
};
}  // namespace vornask::model
