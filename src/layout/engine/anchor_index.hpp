// Where anchored items find their targets once every page is finished: the
// box-index entries by id, page by page.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "layout/engine/ctx.hpp"

namespace vornask::layout {

class TargetIndex {
 public:
  struct Found {
    std::size_t page = 0;
    const PlacedBox* entry = nullptr;  // the first entry with the id on that page
    bool several = false;              // the id occurs more than once on that page
  };
  enum class Miss : std::uint8_t { not_on_page, unknown };

  // Every entry with an id, hidden ones included. The index borrows the
  // pages, which must not change while it is used.
  static TargetIndex build(std::span<const PageBuild> pages);

  // On `page`, or without one on the first page the id occurs on.
  std::variant<Found, Miss> lookup(std::string_view id, std::optional<std::size_t> page) const;

 private:
  struct OnPage {
    std::size_t page = 0, entry = 0;
    bool several = false;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::span<const PageBuild> pages_{};
  std::unordered_map<std::string, std::vector<OnPage>, Hash, std::equal_to<>> ids_{};  // pages ascending
};

// The rectangle the glyphs of an entry cover: the em boxes of its lines (or
// columns), or its border box when it holds no text.
layout_tree::BoxRect glyph_band(const PlacedBox& entry);

}  // namespace vornask::layout
