// The file being written: its objects, the fonts of the font map, images
// by asset key, shared graphics states, shadings and forms, and one
// resource dictionary that every page and form uses.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "image/asset.hpp"
#include "layout_tree/tree.hpp"
#include "render_common/surface.hpp"
#include "render_pdf/font.hpp"
#include "render_pdf/objects.hpp"
#include "text/font.hpp"

namespace vornask::render::pdf {

// A link annotation in page coordinates (top-left origin, y down).
struct Link {
  double x, y, w, h;
  std::string uri;
};

class Document {
 public:
  Document();

  // Registers a face; false when PDF cannot embed it.
  bool add_font(const text::FontFace& face);
  PdfFont* font(const text::FontFace* face);

  // The resource name of an image, written on first use; the writer's
  // reason when it cannot be stored.
  std::expected<std::string, std::string> image(std::string_view key, const image::RasterAsset& asset);
  // The name of a graphics state with these entries, shared by equal ones.
  std::string graphics_state(const std::string& entries);
  // A new graphics state, form or shading under a new name.
  std::string add_graphics_state(std::string_view entries);
  struct Named {
    std::string name;
    std::uint32_t id;
  };
  Named add_form(std::string_view dict, std::string_view content);
  std::string add_shading(std::string_view dict);

  // One page of the size with its content stream and links. The content's
  // memory is kept for the next page's surface.
  void add_page(float width, float height, std::string content, const std::vector<Link>& links);
  // An empty buffer, with the memory of the last page's content when there is one.
  std::string page_buffer();

  ObjectWriter& objects() { return objects_; }
  std::expected<std::string, std::string> finish(const layout_tree::DocumentMetadata& metadata) &&;

 private:
  std::string add_named(std::vector<std::pair<std::string, std::uint32_t>>& list, char prefix);

  ObjectWriter objects_;
  std::uint32_t catalog_, pages_, resources_, info_;
  std::vector<std::unique_ptr<PdfFont>> fonts_;
  std::unordered_map<const text::FontFace*, PdfFont*> font_of_;  // lookups only; output walks fonts_
  std::map<std::string, std::string, std::less<>> image_names_;
  std::map<std::string, std::string> state_names_;
  std::vector<std::pair<std::string, std::uint32_t>> states_, xobjects_, shadings_;
  std::vector<std::uint32_t> page_ids_;
  std::string spare_;
  std::uint32_t forms_ = 0;
};

// One page's drawing: a content stream in y-down page coordinates, the
// paint state tracked so each operator is written only when it changes.
class PageSurface final : public Surface {
 public:
  PageSurface(Document& doc, double page_height);

  void draw_path(const Path& path, const std::optional<Paint>& fill, const std::optional<Stroke>& stroke) override;
  void draw_svg_path(const Path& path, const image::SvgPath& svg) override;
  void draw_glyphs(const GlyphRun& run) override;
  void push_transform(const Affine32& m) override;
  void push_clip(const Path& path) override;
  void push_opacity(float opacity) override;
  void pop() override;
  std::optional<SurfaceFailure> draw_raster(std::string_view key, const image::RasterAsset& asset,
                                            const layout_tree::ImageShape& item) override;

  // The content stream, once every push is popped.
  std::string finish() &&;

 private:
  struct State {
    std::array<int, 3> fill{0, 0, 0};  // PDF's initial state
    std::array<int, 3> stroke{0, 0, 0};
    float fill_alpha = 1, stroke_alpha = 1;
    float width = 1;
    Cap cap = Cap::butt;
    Join join = Join::miter;
    std::optional<layout_tree::Dash> dash{};
    int render_mode = 0;
  };
  struct Frame {
    State saved;
    bool group = false;
    float opacity = 1;
  };

  std::string& out() { return buffers_.back(); }
  void put_path(const Path& path);
  static void put_path_to(std::string& out, const Path& path);
  void set_fill_alpha(float alpha);
  void set_fill(std::array<std::uint8_t, 3> rgb, float alpha);
  void set_stroke(std::array<std::uint8_t, 3> rgb, float alpha, float width, Cap cap, Join join,
                  const std::optional<layout_tree::Dash>& dash);
  void save();
  void fill_gradient(const Path& path, const image::SvgPaint& paint);

  Document& doc_;
  const text::FontFace* last_face_ = nullptr;
  PdfFont* last_font_ = nullptr;
  double page_height_;
  std::vector<std::string> buffers_;
  std::vector<Frame> frames_;
  State state_;
};

// The six entries of a matrix, 6 fractional digits each.
void put_matrix(std::string& out, const Affine32& m);

}  // namespace vornask::render::pdf
