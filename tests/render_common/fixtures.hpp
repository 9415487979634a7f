// A font store of the committed test fonts ("latin", "cjk") and a surface
// that records what it is asked to draw; shared by the renderers' tests.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/crypto/sha256.hpp"
#include "render_common/surface.hpp"
#include "text/fixtures.hpp"
#include "text/store.hpp"

namespace vornask::render::testing {

// The one id fills both fields of FaceInfo, and the digest is taken from the same path that the
// source names, so the two agree as long as the font file does not change in between.
inline text::FaceSource face_source(std::string id, std::string_view file) {
  const auto path = text::testing::font_file(file);
  return text::FaceSource{text::FaceInfo{id, id}, path, text::testing::sha_of(path), false};
}

// Built on the first call and shared by reference from then on, so the fonts are loaded once per
// test program. If loading throws, the static stays uninitialised and the next call tries again.
inline const text::FontStore& test_fonts() {
  static const text::FontStore store = [] {
    std::vector<text::FaceSource> sources{face_source("latin", text::testing::latin_file),
                                          face_source("cjk", text::testing::cjk_file)};
    auto s = text::FontStore::load(std::move(sources), "latin", {});
    if (!s) throw std::runtime_error(s.error().message);
    return std::move(*s);
  }();
  return store;
}

// One line per call, in order.
class RecordingSurface final : public Surface {
 public:
  // A copy of a run that owns its face id and glyphs, so a test can read it after the caller's
  // storage is gone. Of the run's bold value it keeps just whether there was one.
  struct Glyphs {
    std::string face_id;
    double x, y, size;
    std::vector<text::ShapedGlyph> glyphs;
    Paint fill;
    bool bold;
  };
  std::vector<std::string> calls;
  std::vector<Glyphs> glyph_runs;
  std::vector<Affine32> transforms;
  std::vector<Path> paths;
  // Pushes minus pops, and the deepest that got. Push, push, pop, pop leaves depth 0 and max_depth
  // 2; a depth other than 0 after drawing means the pushes and pops did not balance.
  int depth = 0, max_depth = 0;

  void draw_path(const Path& path, const std::optional<Paint>& fill, const std::optional<Stroke>& stroke) override {
    paths.push_back(path);
    calls.push_back(std::string("path") + (fill ? " fill" : "") + (stroke ? " stroke" : ""));
  }
  void draw_svg_path(const Path& path, const image::SvgPath&) override {
    paths.push_back(path);
    calls.push_back("svg");
  }
  void draw_glyphs(const GlyphRun& run) override {
    glyph_runs.push_back({std::string(run.face_id), run.x, run.y, run.size,
                          std::vector<text::ShapedGlyph>(run.glyphs.begin(), run.glyphs.end()), run.fill,
                          run.bold.has_value()});
    calls.push_back("glyphs " + std::string(run.face_id));
  }
  void push_transform(const Affine32& m) override {
    transforms.push_back(m);
    enter("transform");
  }
  void push_clip(const Path& path) override {
    paths.push_back(path);
    enter("clip");
  }
  // std::to_string writes six decimals and the first four characters are kept, so 0.5 is recorded
  // as "opacity 0.50". Further digits are cut, not rounded: 0.999 becomes "opacity 0.99".
  void push_opacity(float opacity) override { enter("opacity " + std::to_string(opacity).substr(0, 4)); }
  void pop() override {
    --depth;
    calls.push_back("pop");
  }
  std::optional<SurfaceFailure> draw_raster(std::string_view key, const image::RasterAsset&,
                                            const layout_tree::ImageShape&) override {
    calls.push_back("raster " + std::string(key));
    return std::nullopt;
  }

 private:
  void enter(std::string what) {
    calls.push_back(std::move(what));
    max_depth = std::max(max_depth, ++depth);
  }
};

}  // namespace vornask::render::testing
