// The parsed template: root, sections, header and footer bands, and the two
// kinds of body. Read-only once parsed.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geometry/box_model.hpp"
#include "geometry/length.hpp"
#include "geometry/page.hpp"
#include "model/document.hpp"
#include "model/formats.hpp"
#include "model/item.hpp"
#include "style/style.hpp"

namespace vornask::model {

// The author's own version marker: a number or a text.
using Version = geometry::NumberOrText;

// Which pages a band is drawn on (pages counted from 1).
enum class Repeat : std::uint8_t { every_page, first_page, except_first_page, last_page };
inline constexpr std::array<std::string_view, 4> repeat_keywords{"every_page", "first_page", "except_first_page",
                                                                 "last_page"};

struct Band {
  std::optional<Repeat> repeat;  // absent: every page
  std::optional<double> height;  // nominal; neither used nor clipped to
  ItemList items;

  friend bool operator==(const Band&, const Band&) = default;
};

// Items stacked from the top and paginated.
struct FlowBody {
  std::optional<geometry::BoxSpec> box;  // absent: the margin box
  std::optional<geometry::Length> gap;
  ItemList items;

  friend bool operator==(const FlowBody&, const FlowBody&) = default;
};

// Items at their own coordinates, on the first page only.
struct AbsoluteBody {
  ItemList items;

  friend bool operator==(const AbsoluteBody&, const AbsoluteBody&) = default;
};

enum class BodyKind : std::uint8_t { flow, absolute };
inline constexpr std::array<std::string_view, 2> body_kind_names{"flow", "absolute"};

struct Body {
  std::variant<FlowBody, AbsoluteBody> value;

  BodyKind kind() const { return static_cast<BodyKind>(value.index()); }
  const ItemList& items() const;

  friend bool operator==(const Body&, const Body&) = default;
};

// One of the three top-level item lists with the path text of its items.
struct SectionItems {
  std::string_view path;
  std::span<const Item> items;
};

struct Sections {
  std::optional<Band> header;
  Body body;
  std::optional<Band> footer;

  // Header (when present), body, footer (when present), in that order.
  std::vector<SectionItems> item_lists() const;

  friend bool operator==(const Sections&, const Sections&) = default;
};

inline constexpr std::string_view header_items_path = "sections.header.items";
inline constexpr std::string_view body_items_path = "sections.body.items";
inline constexpr std::string_view footer_items_path = "sections.footer.items";

struct Template {
  std::optional<Version> version;
  std::optional<std::string> name;
  DocumentMeta document;
  geometry::PageSpec page;
  std::map<std::string, style::Style> styles;  // byte order of names
  TemplateDefaults defaults;
  NamedFormats formats;
  Sections sections;

  friend bool operator==(const Template&, const Template&) = default;
};
}  // namespace vornask::model
