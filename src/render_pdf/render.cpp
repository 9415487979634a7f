/*
 * Renders a laid-out document to PDF bytes. The faces of the font store are embedded first; then
 * each page has its links collected from the item tree and its items drawn on a fresh surface, and
 * both are handed to the shared `Document`, which is finished once at the end. The first failure
 * stops the run and comes back as a `RenderError`, with drawing failures translated on the way.
 */
#include "render_pdf/render.hpp"

#include <cmath>

#include "render_common/draw.hpp"
#include "render_common/number.hpp"

namespace vornask::render::pdf {

namespace lt = layout_tree;

namespace {

// Tests the value as the float it will become: 1e-50 turns into 0 and 1e39 into infinity, so both
// fail although they are positive finite doubles. NaN fails the comparison.
bool positive_finite_f32(double v) {
  const float f = static_cast<float>(v);
  return f > 0 && std::isfinite(f);
}

bool block_has_link(const lt::TextBlock& block) {
  if (block.style->link) return true;
  for (const lt::TextLine& line : block.lines) {
    for (const lt::TextRun& run : line.runs) {
      if (run.link) return true;
    }
  }
  return false;
}

void text_links(const lt::TextBlock& block, std::vector<Link>& links) {
  // A shortcut for blocks without links, which would add nothing below.
  if (!block_has_link(block)) return;
  if (!(block.style->line_height > 0) || !std::isfinite(block.style->line_height)) return;
  for (const lt::TextLine& line : block.lines) {
    // In vertical text the line runs downwards, so `line_height` is the rectangle's width and the
    // run's width its height, and `run.x` is an offset from the line's top. A line at x 500, y 72
    // with a run at 30, width 40 and line height 14 gives a link at (500, 102) sized 14 by 40.
    if (block.style->vertical) {
      if (line.runs.empty()) {
        if (block.style->link) {
          push_link(line.x, line.y, block.style->line_height, line.width, *block.style->link, links);
        }
        continue;
      }
      for (const lt::TextRun& run : line.runs) {
        if (run.link) push_link(line.x, line.y + run.x, block.style->line_height, run.width, *run.link, links);
      }
      continue;
    }
    // The block's own link is used just for lines without runs; otherwise each run's link decides.
    if (line.runs.empty()) {
      if (block.style->link) push_link(line.x, line.y, line.width, block.style->line_height, *block.style->link, links);
      continue;
    }
    for (const lt::TextRun& run : line.runs) {
      if (run.link) push_link(run.x, line.y, run.width, block.style->line_height, *run.link, links);
    }
  }
}

RenderError from_draw(DrawError e) {
  return std::visit(
      [](auto&& v) -> RenderError {
        using T = std::decay_t<decltype(v)>;
        // Surface failures become `ImageRejected`; the other alternatives pass through unchanged,
        // so their types must also be alternatives of `RenderError::kind`.
        if constexpr (std::is_same_v<T, SurfaceFailure>) {
          return {ImageRejected{std::move(v.key), std::move(v.message)}};
        } else {
          return {std::move(v)};
        }
      },
      std::move(e));
}

}  // namespace

// The last branch serves `WriteFailed`, so a new alternative needs its own branch ahead of it.
std::string RenderError::message() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, FontRejected>) {
          return "failed to embed font: " + v.message;
        } else if constexpr (std::is_same_v<T, UnknownFont>) {
          return "layout references unknown font `" + v.id + "`";
        } else if constexpr (std::is_same_v<T, UnknownImage>) {
          return "layout references unknown image asset `" + v.key + "`";
        } else if constexpr (std::is_same_v<T, ImageRejected>) {
          return "image asset `" + v.key + "` was rejected by the PDF backend: " + v.message;
        } else if constexpr (std::is_same_v<T, NoPages>) {
          return "layout document has no pages";
        } else if constexpr (std::is_same_v<T, BadPageSize>) {
          return "page size " + plain_number(v.width) + "x" + plain_number(v.height) + "pt is not positive";
        } else {
          return "failed to write PDF bytes: " + v.message;
        }
      },
      kind);
}

void push_link(double x, double y, double w, double h, std::string_view uri, std::vector<Link>& links) {
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(x) || !std::isfinite(y)) return;
  // The far corner is tested too: x 3e38 and w 1e38 each fit a float, but their sum does not.
  for (const double v : {x, y, x + w, y + h}) {
    if (!std::isfinite(static_cast<float>(v))) return;
  }
  links.push_back(Link{x, y, w, h, std::string(uri)});
}

void collect_annotations(std::span<const lt::LayoutItem> items, int depth, std::vector<Link>& links) {
  for (const lt::LayoutItem& item : items) {
    if (const auto* image = std::get_if<lt::ImageShape>(&item.v)) {
      if (image->link) push_link(image->x, image->y, image->w, image->h, *image->link, links);
    } else if (const auto* block = std::get_if<lt::TextBlock>(&item.v)) {
      text_links(*block, links);
    } else if (const auto* clip = std::get_if<lt::ClipShape>(&item.v)) {
      // The depth limit bounds the recursion. Children's coordinates are used as they stand, with
      // no offset for the clip.
      if (depth < max_clip_depth && positive_finite(clip->w) && positive_finite(clip->h)) {
        collect_annotations(clip->items, depth + 1, links);
      }
    }
  }
}

std::expected<std::vector<std::uint8_t>, RenderError> render_pdf(const lt::LayoutDocument& document,
                                                                 const text::FontStore& fonts,
                                                                 const image::AssetStore& assets) {
  if (document.pages.empty()) return std::unexpected(RenderError{NoPages{}});
  Document doc;
  for (const auto& face : fonts.faces()) {
    if (!doc.add_font(*face)) {
      return std::unexpected(RenderError{FontRejected{"font `" + face->id() + "` was rejected by the PDF backend"}});
    }
  }
  const float width = static_cast<float>(document.page_width);
  const float height = static_cast<float>(document.page_height);
  for (const lt::LayoutPage& page : document.pages) {
    // The size belongs to the document, so this is decided on the first page, after the fonts have
    // been embedded; a rejected font is therefore reported ahead of a bad size.
    if (!positive_finite_f32(document.page_width) || !positive_finite_f32(document.page_height)) {
      return std::unexpected(RenderError{BadPageSize{document.page_width, document.page_height}});
    }
    std::vector<Link> links;
    collect_annotations(page.items, 0, links);
    PageSurface surface(doc, height);
    if (auto drawn = draw_items(surface, page.items, fonts, assets, 0); !drawn) {
      return std::unexpected(from_draw(std::move(drawn.error())));
    }
    doc.add_page(width, height, std::move(surface).finish(), links);
  }
  auto bytes = std::move(doc).finish(document.metadata);
  if (!bytes) return std::unexpected(RenderError{WriteFailed{bytes.error()}});
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace vornask::render::pdf
