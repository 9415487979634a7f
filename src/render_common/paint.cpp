/*
 * Converts layout colours, opacities, dashes and gradient stops into the forms the PDF and raster
 * surfaces take, replacing NaN and clamping channels, alphas and stop offsets to 0..1.
 */
#include "render_common/paint.hpp"

#include <algorithm>
#include <cmath>

namespace vornask::render {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0F, 1.0F); }

// NaN is tested first because std::clamp would return it unchanged.
float stop_offset(float v) { return std::isnan(v) ? 0.0F : clamp01(v); }

}  // namespace

std::uint8_t pdf_channel(float c) {
  if (std::isnan(c)) return 0;
  // Clamping first keeps the result within a byte: 0.5 gives 127.5 and rounds to 128, while 1.7
  // gives 255.
  return static_cast<std::uint8_t>(std::lround(static_cast<double>(clamp01(c)) * 255.0));
}

std::array<std::uint8_t, 3> pdf_rgb(image::Rgb c) { return {pdf_channel(c.r), pdf_channel(c.g), pdf_channel(c.b)}; }

float norm(float opacity) { return std::isnan(opacity) ? 0.0F : clamp01(opacity); }

Rgba raster_rgba(image::Rgb c, float alpha) {
  // One NaN, even in alpha alone, replaces the whole colour; pdf_rgb zeroes just the affected
  // channel.
  if (std::isnan(c.r) || std::isnan(c.g) || std::isnan(c.b) || std::isnan(alpha)) return {0, 0, 0, 1};
  return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(alpha)};
}

std::optional<layout_tree::Dash> pdf_dash(const std::optional<layout_tree::Dash>& dash) {
  if (!dash) return std::nullopt;
  const auto ok = [](double v) { return v > 0 && std::isfinite(v); };
  if (!ok(dash->on) || !ok(dash->off)) return std::nullopt;
  return dash;
}

std::optional<layout_tree::Dash> raster_dash(const std::optional<layout_tree::Dash>& dash) {
  if (!dash) return std::nullopt;
  const auto ok = [](double v) { return v >= 0 && std::isfinite(v); };
  // Zero is allowed on one side only: on 0 with off 3 passes here but is solid under pdf_dash.
  if (!ok(dash->on) || !ok(dash->off) || !(dash->on + dash->off > 0)) return std::nullopt;
  return dash;
}

std::vector<PdfStop> pdf_stops(std::span<const image::GradientStop> stops) {
  std::vector<PdfStop> out;
  out.reserve(stops.size());
  for (const image::GradientStop& s : stops) {
    out.push_back({stop_offset(s.offset), pdf_rgb({s.r, s.g, s.b}), norm(s.a)});
  }
  return out;
}

std::vector<RasterStop> raster_stops(std::span<const image::GradientStop> stops) {
  std::vector<RasterStop> out;
  out.reserve(stops.size());
  for (const image::GradientStop& s : stops) {
    out.push_back({stop_offset(s.offset), raster_rgba({s.r, s.g, s.b}, s.a)});
  }
  return out;
}

}  // namespace vornask::render
