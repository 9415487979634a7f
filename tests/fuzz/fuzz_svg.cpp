// SVG documents through the SVG reader under a request's default caps.
// Besides not crashing: a refusal is one UTF-8 line; a drawing has a
// positive finite size, finite coordinates and stroke widths, colours and
// gradient stops in 0..1 with non-decreasing offsets; the same bytes give
// the same drawing twice.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "check.hpp"
#include "image/svg/svg.hpp"

namespace {

using namespace vornask::image;
using vornask::fuzz::require;

bool finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// NaN fails both comparisons and infinity fails one, so no separate finite check is needed.
bool unit(float v) { return v >= 0.0f && v <= 1.0f; }

// Equal neighbours pass, so offsets 0, 0.5, 0.5, 1 are fine while 0.6 followed by 0.4 fails. An
// empty list passes too. The range check comes before the order check, so last never becomes NaN.
void check_stops(const std::vector<GradientStop>& stops) {
  float last = 0.0f;
  for (const auto& s : stops) {
    require(unit(s.offset) && unit(s.r) && unit(s.g) && unit(s.b) && unit(s.a), "gradient stops in 0..1");
    require(s.offset >= last, "gradient offsets never decrease");
    last = s.offset;
  }
}

// Only finiteness is asked for: a transform that cannot be inverted, such as all zeros, still
// passes.
void check_affine(const Affine& t) { require(finite({t.a, t.b, t.c, t.d, t.e, t.f}), "a finite gradient transform"); }

void check_path(const SvgPath& path) {
  for (const PathCmd& cmd : path.cmds) {
    const bool ok = std::visit(
        [](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          // A curve carries two control points besides its end point, and a close carries no
          // coordinates. Every other command falls to the last branch and must have x and y, or
          // this does not compile.
          if constexpr (std::is_same_v<T, CurveTo>) return finite({c.x1, c.y1, c.x2, c.y2, c.x, c.y});
          else if constexpr (std::is_same_v<T, Close>) return true;
          else return finite({c.x, c.y});
        },
        cmd);
    require(ok, "finite path coordinates");
  }
  // The width is checked even when the path has no stroke, and zero is allowed.
  require(std::isfinite(path.stroke_width) && path.stroke_width >= 0, "a finite stroke width");
  if (path.stroke) require(unit(path.stroke->r) && unit(path.stroke->g) && unit(path.stroke->b), "stroke in 0..1");
  if (!path.fill) return;
  std::visit(
      [](const auto& p) {
        using T = std::decay_t<decltype(p)>;
        // Every paint other than a solid one is treated as a gradient, so it needs both a
        // transform and stops to compile.
        if constexpr (std::is_same_v<T, SolidPaint>) {
          require(unit(p.r) && unit(p.g) && unit(p.b), "fill in 0..1");
        } else {
          check_affine(p.transform);
          check_stops(p.stops);
        }
      },
      *path.fill);
}

// Checks one reading in full and hands back the drawing or the refusal, so that the caller can
// compare two readings.
std::expected<svg::Drawing, std::string> read(std::span<const std::uint8_t> bytes) {
  const AssetPolicy policy;
  auto drawing = svg::read_svg(bytes, {policy.svg_max_elements, policy.svg_max_depth});
  if (!drawing) {
    vornask::fuzz::require_line(drawing.error(), "a refusal on one UTF-8 line");
    return drawing;
  }
  const SvgAsset& asset = drawing->asset;
  // The comparison with zero already rejects NaN, but positive infinity would pass it, hence the
  // finite check beside it.
  require(asset.width > 0 && std::isfinite(asset.width) && asset.height > 0 && std::isfinite(asset.height),
          "a positive finite size");
  for (const auto& path : asset.paths) check_path(path);
  for (const auto& note : drawing->unsupported) vornask::fuzz::require_line(note, "an unsupported note on one line");
  return drawing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto first = read(bytes);
  const auto second = read(bytes);
  // This has to come before the comparisons below, which look into second on the strength of first
  // alone.
  require(first.has_value() == second.has_value(), "the same bytes read the same twice");
  if (first) {
    // NaN never equals itself, so a NaN coordinate would look like a difference here; read has
    // already ruled that out for both drawings.
    require(first->asset.paths == second->asset.paths && first->asset.width == second->asset.width &&
                first->asset.height == second->asset.height && first->unsupported == second->unsupported,
            "the same bytes give the same drawing");
  } else {
    require(first.error() == second.error(), "the same bytes give the same refusal");
  }
  return 0;
}
