/*
 * Reads the three border properties from YAML, all in the same way. A plain scalar becomes a
 * uniform value, a mapping goes through read_sides and keeps its per-side form, and other nodes
 * are type errors. A tagged node matches neither form, so it is refused as well.
 */
#include "style/border.hpp"

#include "geometry/read_sides.hpp"
#include "platform/yaml/error.hpp"
#include "style/readers.hpp"

namespace vornask::style {
namespace {

namespace yaml = platform::yaml;

// The per-side form of the three values. An unknown side is reported at the
// border key itself, not at the side.
template <class T, class R>
yaml::Result<Sided<T>> read_sides(yaml::Input in, const R& side) {
  auto values = geometry::read_per_side<T>(in, side, [](const yaml::Entry&, std::string_view key) {
    return yaml::Error("unknown border side `" + std::string(key) + "` (expected top/right/bottom/left)");
  });
  if (!values) return yaml::fail(std::move(values.error()));
  return Sided<T>{*values, SideForm::PerSide};
}

// Tests the tag along with the kind, so a tagged node falls through to the type error at the end
// of each reader.
bool untagged(const yaml::Node& n, yaml::Kind kind) { return !n.tagged() && n.kind() == kind; }

constexpr std::string_view negative_width = "border width must not be negative";

}  // namespace

yaml::Result<BorderWidth> read_border_width(yaml::Input in) {
  const yaml::Node& n = in.node();
  if (!n.tagged() && n.is_number()) {
    // Zero is accepted; only values below it fail.
    if (n.number() < 0) return yaml::fail(std::string(negative_width));
    return BorderWidth{BorderWidth::uniform(n.number())};
  }
  if (untagged(n, yaml::Kind::Mapping)) {
    auto width = read_sides<double>(in, yaml::f64);
    if (!width) return yaml::fail(std::move(width.error()));
    // Tested once the whole mapping was read.
    for (const auto& side : width->values) {
      // Unset sides are skipped. Because this runs after the read, a mapping with both an unknown
      // side and a negative width reports the unknown side.
      if (side && *side < 0) return yaml::fail(std::string(negative_width));
    }
    return BorderWidth{*width};
  }
  return yaml::fail(yaml::invalid_type(yaml::describe(n), "a border width in pt or a { top/right/bottom/left } map"));
}

yaml::Result<BorderColor> read_border_color(yaml::Input in) {
  const yaml::Node& n = in.node();
  if (untagged(n, yaml::Kind::String)) return BorderColor{BorderColor::uniform(std::string(n.text()))};
  if (untagged(n, yaml::Kind::Mapping)) {
    auto color = read_sides<std::string>(in, yaml::text);
    if (!color) return yaml::fail(std::move(color.error()));
    return BorderColor{std::move(*color)};
  }
  return yaml::fail(yaml::invalid_type(yaml::describe(n), "a #rrggbb color or a { top/right/bottom/left } map"));
}

yaml::Result<BorderStyle> read_border_style(yaml::Input in) {
  const yaml::Node& n = in.node();
  if (untagged(n, yaml::Kind::String)) {
    for (std::size_t i = 0; i < border_style_kind_keywords.size(); ++i) {
      // The index is cast straight to the enumerator, so the keyword array must keep the enum's
      // order: "dashed" is found at 2 and gives the third enumerator. The match is exact, so
      // "Dashed" is refused.
      if (n.text() == border_style_kind_keywords[i]) return BorderStyle{BorderStyle::uniform(static_cast<BorderStyleKind>(i))};
    }
    // A string that is no keyword gets this message, not the type error below, which is for nodes
    // of the wrong kind.
    return yaml::fail("unknown border style `" + std::string(n.text()) + "` (expected solid, double, dashed or dotted)");
  }
  if (untagged(n, yaml::Kind::Mapping)) {
    // Each side goes through the single-keyword reader, so sides may have different patterns.
    auto style = read_sides<BorderStyleKind>(in, read_border_style_kind);
    if (!style) return yaml::fail(std::move(style.error()));
    return BorderStyle{*style};
  }
  return yaml::fail(
      yaml::invalid_type(yaml::describe(n), "solid | double | dashed | dotted, or a { top/right/bottom/left } map"));
}

}  // namespace vornask::style
