#pragma once
// The images of one request: the policy they are loaded under, the two kinds
// of asset (encoded raster bytes, or SVG drawings turned into paths with
// paint) and the store that layout and the renderers read them from.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "image/path.hpp"

namespace vornask::image {

enum class Spread : std::uint8_t { pad = 0, reflect = 1, repeat = 2 };

// Every field in 0..1; offsets are non-decreasing along a stop list.
struct GradientStop {
  float offset, r, g, b, a;
  friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct SolidPaint {
  float r, g, b;
  friend bool operator==(const SolidPaint&, const SolidPaint&) = default;
};

// Gradient coordinates are mapped into the path's space by `transform`.
struct LinearPaint {
  double x1, y1, x2, y2;
  Affine transform;
  Spread spread = Spread::pad;
  std::vector<GradientStop> stops;
  friend bool operator==(const LinearPaint&, const LinearPaint&) = default;
};

// A two-point conical gradient from the focal circle (fx, fy, fr) to the end
// circle (cx, cy, r).
struct RadialPaint {
  double fx, fy, fr, cx, cy, r;
  Affine transform;
  Spread spread = Spread::pad;
  std::vector<GradientStop> stops;
  friend bool operator==(const RadialPaint&, const RadialPaint&) = default;
};

using SvgPaint = std::variant<SolidPaint, LinearPaint, RadialPaint>;

// One drawn shape, in the asset's own units (points) after all transforms.
struct SvgPath {
  std::vector<PathCmd> cmds;
  std::optional<SvgPaint> fill;
  std::optional<Rgb> stroke;
  double stroke_width = 0;
  friend bool operator==(const SvgPath&, const SvgPath&) = default;
};

enum class RasterFormat : std::uint8_t { png = 0, jpeg = 1, gif = 2, webp = 3 };

// Encoded file bytes, shared between the store and the renderers, never copied.
using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct RasterAsset {
  Bytes bytes;
  std::uint32_t width = 0, height = 0;  // pixels, both positive
  RasterFormat format = RasterFormat::png;
};

// Paths in document order; width and height are positive and finite.
struct SvgAsset {
  std::vector<SvgPath> paths;
  double width = 0, height = 0;
};

using AssetKind = std::variant<RasterAsset, SvgAsset>;

struct Asset {
  AssetKind kind;
};

// The host's rules for one request's images.
struct AssetPolicy {
  std::vector<std::string> allow{};  // item ids allowed inline image content from params
  std::vector<std::string> deny{};   // item ids denied any image from params
  std::uint64_t max_bytes = 8'388'608;
  std::uint64_t max_pixels = 40'000'000;
  std::uint32_t svg_max_elements = 10'000;
  std::uint32_t svg_max_depth = 32;
  bool bundled_only = false;
};

// The images of one request by asset key. Filled once before layout through
// its `Builder`, then only read.
class AssetStore {
 public:
  class Builder;

  // The asset under `key`, or null.
  const Asset* get(std::string_view key) const;
  std::size_t size() const { return assets_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const Asset>, std::less<>> assets_;
};

class AssetStore::Builder {
 public:
  // Stores `asset` under `key` unless the key is taken; true when stored.
  bool add(std::string key, std::shared_ptr<const Asset> asset);
  bool contains(std::string_view key) const { return store_.assets_.contains(key); }
  AssetStore build() && { return std::move(store_); }

 private:
  AssetStore store_;
};

// A decoding failure; its text is shown to the host as it stands.
struct ImageError {
  std::string message;
};

}  // namespace vornask::image
