// A small template format declared on the YAML layer, the way the real
// template records are: each record once, as a key list with a rule and a
// reader per key. The tests read it on both paths.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/yaml/yaml.hpp"
#include "support/yaml_read.hpp"

namespace mini {

namespace y = vornask::platform::yaml;

// The keyword lists below carry names only, so they pair with the enumerators by position.
// Reordering one side without the other changes what a keyword means.
enum class Repeat : std::uint8_t { every_page, first_page, except_first_page, last_page };
enum class Align : std::uint8_t { left, center, right };

inline constexpr auto repeat_keywords = y::keywords<Repeat>("every_page", "first_page", "except_first_page", "last_page");
inline constexpr auto align_keywords = y::keywords<Align>("left", "center", "right");

// A custom value reader: a bare number of points, or text ending in "pt".
inline y::Result<double> read_points(y::Input in) {
  // Buffers the value first, so that both forms can be tried on it. The price is that a failure on
  // the stream is placed at the enclosing node and not at the value.
  return y::read_buffered(in, [](y::Input b) -> y::Result<double> {
    if (b.node().is_number()) return b.node().number();
    if (b.kind() == y::Kind::String && b.node().text().ends_with("pt")) {
      try {
        // stod stops at the first character that cannot belong to the number, so the suffix need
        // not be cut: "12.5pt" gives 12.5. It throws when no number leads the text, as in "pt", or
        // when the number is out of range; both cases fall through to the failure below.
        return std::stod(std::string(b.node().text()));
      } catch (const std::exception&) {
      }
      return y::fail("invalid points `" + std::string(b.node().text()) + "`");
    }
    // Reached by other kinds, such as a boolean, and by text without the suffix.
    return y::fail(y::no_variant_matched("PointsRepr"));
  });
}

struct Style {
  std::optional<double> font_size;
  std::optional<Align> text_align;
  std::optional<double> opacity;
};
// Key order matters: unknown-field messages list the names in it, and the sequence form of a
// record reads its elements in it.
inline constexpr auto style_record = y::record<Style>("Style",                                   //
                                                      y::optional("fontSize", &Style::font_size, read_points),
                                                      y::optional("textAlign", &Style::text_align, align_keywords),
                                                      y::optional("opacity", &Style::opacity, y::f64));

struct BoxSpec {
  double x = 0, y = 0, w = 0, h = 0;
};
// With all four keys required, a box that lacks one fails with, for example, "missing field `h`".
inline constexpr auto box_spec_record = y::record<BoxSpec>("BoxSpec",                            //
                                                           y::required("x", &BoxSpec::x, y::f64),
                                                           y::required("y", &BoxSpec::y, y::f64),
                                                           y::required("w", &BoxSpec::w, y::f64),
                                                           y::required("h", &BoxSpec::h, y::f64));

// Items nest through containers, so the list reader is a function declared
// here and defined once Item is complete.
struct Item;
y::Result<std::vector<Item>> read_items(y::Input in);

struct TextItem {
  std::optional<std::string> id;
  std::optional<std::string> text;
  std::vector<std::string> style_names;
  Style style;
};
// A key marked defaulted may be left out, but a written `~` still goes to its reader and may be
// refused there, while an optional key takes it as absent.
inline constexpr auto text_item_record = y::record<TextItem>(
    "TextItem", y::optional("id", &TextItem::id, y::text), y::optional("text", &TextItem::text, y::text),
    y::defaulted("styleNames", &TextItem::style_names, y::list(y::text)),
    y::defaulted("style", &TextItem::style, style_record));

struct RectItem {
  std::optional<std::string> id;
  std::optional<bool> visible;
  BoxSpec box;
  std::size_t span = 1;
  Style style;
};
// The place of box as third key is visible in the tests: the sequence `[rect]` fails with length
// 2.
inline constexpr auto rect_item_record = y::record<RectItem>(
    "RectItem", y::optional("id", &RectItem::id, y::text), y::optional("visible", &RectItem::visible, y::boolean),
    y::required("box", &RectItem::box, box_spec_record), y::defaulted("span", &RectItem::span, y::usize),
    y::defaulted("style", &RectItem::style, style_record));

struct ContainerItem {
  std::optional<std::string> id;
  // Item is still incomplete here. std::vector allows that for a member as long as the type is
  // complete before the vector is used.
  std::vector<Item> items;
};
inline constexpr auto container_record = y::record<ContainerItem>(
    "ContainerItem", y::optional("id", &ContainerItem::id, y::text), y::defaulted("items", &ContainerItem::items, read_items));

// A struct and not an alias of the variant, because only a struct can be declared ahead, which the
// recursion through ContainerItem needs.
struct Item {
  std::variant<TextItem, RectItem, ContainerItem> kind;
};
// The order sets the positions that buffered whole-number tags select: 0 text, 1 rect, 2
// container. Inserting a variant shifts those after it.
inline constexpr auto item_choice = y::tagged<Item>("Item", y::variant("text", text_item_record),
                                                    y::variant("rect", rect_item_record),
                                                    y::variant("container", container_record));
// Closes the cycle: item_choice uses container_record, which refers to this function. inline lets
// several test files include the definition.
inline y::Result<std::vector<Item>> read_items(y::Input in) { return y::list(item_choice)(in); }

struct FlowBody {
  std::optional<BoxSpec> box;
  std::optional<double> gap;
  std::vector<Item> items;
};
// gap accepts 5 as well as "5pt", since it goes through read_points.
inline constexpr auto flow_body_record = y::record<FlowBody>(
    "FlowBody", y::optional("box", &FlowBody::box, box_spec_record), y::optional("gap", &FlowBody::gap, read_points),
    y::defaulted("items", &FlowBody::items, read_items));

struct AbsoluteBody {
  std::vector<Item> items;
};
// Has no gap key, so a `gap` under an absolute body is refused even though a flow body takes it.
inline constexpr auto absolute_body_record =
    y::record<AbsoluteBody>("AbsoluteBody", y::defaulted("items", &AbsoluteBody::items, read_items));

using Body = std::variant<FlowBody, AbsoluteBody>;
inline constexpr auto body_choice =
    y::tagged<Body>("Body", y::variant("flow", flow_body_record), y::variant("absolute", absolute_body_record));

struct Band {
  std::optional<Repeat> repeat;
  std::optional<double> height;
  std::vector<Item> items;
};
// height takes numbers only, unlike the gap of a flow body.
inline constexpr auto band_record = y::record<Band>("Band", y::optional("repeat", &Band::repeat, repeat_keywords),
                                                    y::optional("height", &Band::height, y::f64),
                                                    y::defaulted("items", &Band::items, read_items));

struct Sections {
  std::optional<Band> header;
  Body body;
  std::optional<Band> footer;
};
// Only body is required. A Sections that has not been read holds an empty FlowBody, the first
// alternative of Body.
inline constexpr auto sections_record = y::record<Sections>(
    "Sections", y::optional("header", &Sections::header, band_record), y::required("body", &Sections::body, body_choice),
    y::optional("footer", &Sections::footer, band_record));

using Version = std::variant<double, std::string>;
// Tries the number first: 1.0 gives a double, while 1.2.3 gives a string.
inline constexpr auto version_choice = y::untagged<Version>("Version", y::f64, y::text);

struct Template {
  std::optional<Version> version;
  std::optional<std::string> name;
  // Sorted by name, so iteration does not follow the order in the text.
  std::map<std::string, Style> styles;
  Sections sections;
};
inline constexpr auto template_record = y::record<Template>(
    "Template", y::optional("version", &Template::version, version_choice),
    y::optional("name", &Template::name, y::text), y::defaulted("styles", &Template::styles, y::map(style_record)),
    y::required("sections", &Template::sections, sections_record));

// The reading paths of the tests, through the shared helper.
template <class R>
y::Result<y::value_of<R>> stream(std::string_view text, const R& reader) {
  // Reads from the text as it goes, so failures carry a path and position and local tags can be
  // understood.
  return vornask::testing::read_yaml(text, reader, vornask::testing::Path::stream);
}
template <class R>
y::Result<y::value_of<R>> buffered(std::string_view text, const R& reader) {
  // Captures the content first, with scalars already typed; a local tag in it is an error.
  return vornask::testing::read_yaml(text, reader, vornask::testing::Path::buffer);
}
template <class R>
y::Result<y::value_of<R>> tree(std::string_view text, const R& reader) {
  return vornask::testing::read_yaml(text, reader, vornask::testing::Path::tree);
}

// The failure's completed text, or "ok".
template <class T>
std::string outcome(const y::Result<T>& r) {
  // Unlike a bare message(), this includes the path and position when the error has been placed.
  return r ? std::string("ok") : r.error().text();
}

}  // namespace mini
