#pragma once
// The SVG document as a tree of the elements the reader keeps, built while
// expat streams the text, with the element and depth caps enforced as each
// start tag arrives.

#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vornask::image::svg {

enum class Tag : std::uint8_t {
  svg, g, a, path, rect, circle, ellipse, line, polyline, polygon,  // drawn
  defs, linear_gradient, radial_gradient, stop, symbol,               // kept for reference only
};

struct Element {
  Tag tag;
  std::vector<std::pair<std::string, std::string>> attributes;  // unqualified names; xlink:href as "href"
  std::vector<std::size_t> children;

  // The attribute's value, or nothing.
  const std::string* get(std::string_view name) const;
};

struct Tree {
  std::vector<Element> elements;  // [0] is the root <svg>
  std::map<std::string, std::size_t, std::less<>> ids;  // the first element of each id
  std::vector<std::string> skipped;  // unsupported elements left out, each name once, in document order
};

struct Limits {
  std::uint32_t max_elements, max_depth;
};

// The tree, or why the document is refused (not XML, a cap passed, an
// entity refused, no <svg> root).
std::expected<Tree, std::string> read_tree(std::span<const std::uint8_t> document, Limits limits);

}  // namespace vornask::image::svg
