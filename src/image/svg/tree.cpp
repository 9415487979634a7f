/*
 * Builds a flat element tree from the start and end events of the expat parse. read_tree passes a
 * TreeBuilder to the parser; each start tag is checked against the caps, then either added under
 * the innermost open element or made the root of a skipped subtree. End tags undo that state.
 * Elements refer to each other by index, which stays valid while the vector grows.
 */
#include "image/svg/tree.hpp"

#include <algorithm>
#include <optional>

#include "platform/expat/parse.hpp"

namespace vornask::image::svg {
namespace {

constexpr std::string_view svg_ns = "http://www.w3.org/2000/svg";
constexpr std::string_view xlink_ns = "http://www.w3.org/1999/xlink";

// Matching is case-sensitive. `svg` is absent from the table, so a nested `<svg>` is skipped and
// reported like other unsupported elements.
std::optional<Tag> kept_tag(std::string_view name) {
  static constexpr std::pair<std::string_view, Tag> tags[] = {
      {"g", Tag::g},           {"a", Tag::a},
      {"path", Tag::path},     {"rect", Tag::rect},
      {"circle", Tag::circle}, {"ellipse", Tag::ellipse},
      {"line", Tag::line},     {"polyline", Tag::polyline},
      {"polygon", Tag::polygon}, {"defs", Tag::defs},
      {"linearGradient", Tag::linear_gradient}, {"radialGradient", Tag::radial_gradient},
      {"stop", Tag::stop},     {"symbol", Tag::symbol},
  };
  for (const auto& [n, t] : tags) {
    if (n == name) return t;
  }
  return std::nullopt;
}

// Text alternatives and metadata, left out without a word.
bool silent(std::string_view name) { return name == "title" || name == "desc" || name == "metadata"; }

class TreeBuilder final : public platform::expat::Handler {
 public:
  explicit TreeBuilder(Limits limits) : limits_(limits) {}

  std::optional<std::string> start_element(platform::expat::Name name,
                                           std::span<const platform::expat::Attribute> attributes) override {
    // Both counters run before the skip test, so elements inside skipped subtrees count towards
    // the caps too. The limits are inclusive: with a maximum of 3, the fourth element is refused.
    if (++count_ > limits_.max_elements) {
      return "the SVG has more than " + std::to_string(limits_.max_elements) + " elements";
    }
    if (++depth_ > limits_.max_depth) {
      return "the SVG nests elements deeper than " + std::to_string(limits_.max_depth) + " levels";
    }
    // Elements without a namespace are taken as SVG, so a document lacking the xmlns declaration
    // is still read.
    const bool svg = name.ns.empty() || name.ns == svg_ns;
    if (depth_ == 1) {
      if (!svg || name.local != "svg") return "the document's root element is not `<svg>`";
      add(Tag::svg, attributes);
      return std::nullopt;
    }
    // Everything below a skipped element is dropped without being reported.
    if (skip_from_ != 0) return std::nullopt;
    std::optional<Tag> tag = svg ? kept_tag(name.local) : std::nullopt;
    if (!tag) {
      // Elements of other vocabularies are editor data; SVG elements outside
      // the drawn set are reported once each.
      if (svg && !silent(name.local) && std::ranges::find(tree_.skipped, name.local) == tree_.skipped.end()) {
        tree_.skipped.emplace_back(name.local);
      }
      skip_from_ = depth_;
      return std::nullopt;
    }
    add(*tag, attributes);
    return std::nullopt;
  }

  void end_element(platform::expat::Name) override {
    // Only kept elements were pushed, so only they are popped. With a skipped root at depth 3, a
    // child ending at depth 4 changes nothing, and the end at depth 3 resumes keeping. The depth
    // must drop last, as the test needs the ending element's own depth.
    if (skip_from_ == depth_) skip_from_ = 0;
    else if (skip_from_ == 0) open_.pop_back();
    --depth_;
  }

  Tree take() && { return std::move(tree_); }

 private:
  void add(Tag tag, std::span<const platform::expat::Attribute> attributes) {
    Element e{tag, {}, {}};
    bool plain_href = false;
    for (const auto& a : attributes) {
      if (a.name.ns.empty()) {
        e.attributes.emplace_back(a.name.local, a.value);
        plain_href = plain_href || a.name.local == "href";
      }
    }
    for (const auto& a : attributes) {  // xlink:href stands in when there is no plain href
      // Other namespaced attributes are dropped. A plain `href` wins wherever it stands in the
      // tag, hence the separate pass.
      if (a.name.ns == xlink_ns && a.name.local == "href" && !plain_href) {
        e.attributes.emplace_back("href", a.value);
      }
    }
    const std::size_t index = tree_.elements.size();
    if (!open_.empty()) tree_.elements[open_.back()].children.push_back(index);
    tree_.elements.push_back(std::move(e));
    // try_emplace leaves an existing entry alone, so a duplicate id still finds its first element.
    if (const std::string* id = tree_.elements.back().get("id")) tree_.ids.try_emplace(*id, index);
    open_.push_back(index);
  }

  Limits limits_;
  Tree tree_;
  std::vector<std::size_t> open_;  // kept elements from the root down
  std::uint32_t count_ = 0, depth_ = 0;
  std::uint32_t skip_from_ = 0;  // depth of the skipped subtree's root, 0 when not skipping
};

}  // namespace

// An empty value gives a pointer to an empty string, distinct from null for an absent attribute.
// The pointer lasts only while the attribute list is unchanged.
const std::string* Element::get(std::string_view name) const {
  for (const auto& [n, v] : attributes) {
    if (n == name) return &v;
  }
  return nullptr;
}

std::expected<Tree, std::string> read_tree(std::span<const std::uint8_t> document, Limits limits) {
  TreeBuilder builder(limits);
  if (auto ok = platform::expat::parse(document, builder); !ok) {
    const auto& e = ok.error();
    return std::unexpected(e.message + " at line " + std::to_string(e.line) + ", column " + std::to_string(e.column));
  }
  // take() moves the tree out, so the builder is spent afterwards.
  return std::move(builder).take();
}

}  // namespace vornask::image::svg
