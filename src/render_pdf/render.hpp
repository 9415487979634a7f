// A laid-out document as the bytes of one PDF file.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "image/asset.hpp"
#include "layout_tree/tree.hpp"
#include "render_common/draw.hpp"
#include "render_pdf/document.hpp"
#include "text/store.hpp"

namespace vornask::render::pdf {

struct FontRejected {
  std::string message;
  friend bool operator==(const FontRejected&, const FontRejected&) = default;
};
// The drawing rules' own failures, as the renderer reports them.
using render::UnknownFont;
using render::UnknownImage;
struct ImageRejected {
  std::string key;
  std::string message;
  friend bool operator==(const ImageRejected&, const ImageRejected&) = default;
};
struct NoPages {
  friend bool operator==(const NoPages&, const NoPages&) = default;
};
struct BadPageSize {
  double width, height;
  friend bool operator==(const BadPageSize&, const BadPageSize&) = default;
};
struct WriteFailed {
  std::string message;
  friend bool operator==(const WriteFailed&, const WriteFailed&) = default;
};

struct RenderError {
  std::variant<FontRejected, UnknownFont, UnknownImage, ImageRejected, NoPages, BadPageSize, WriteFailed> kind;
  std::string message() const;
  friend bool operator==(const RenderError&, const RenderError&) = default;
};

// The PDF file of the document, drawn with the faces and images layout
// used. Identical inputs give identical bytes.
std::expected<std::vector<std::uint8_t>, RenderError> render_pdf(const layout_tree::LayoutDocument& document,
                                                                 const text::FontStore& fonts,
                                                                 const image::AssetStore& assets);

// The link annotations of a page's items, walking clips as drawing does
// (never cut to them).
void collect_annotations(std::span<const layout_tree::LayoutItem> items, int depth, std::vector<Link>& links);
// One link, when its rectangle is finite with a positive size.
void push_link(double x, double y, double w, double h, std::string_view uri, std::vector<Link>& links);

}  // namespace vornask::render::pdf
