/*
 * Reads a template from the root down: the root's field table leads to the sections, these to the
 * bands and the body, and those to item lists. The readers are defined last but declared in the
 * shared header, so a field table can name a reader that is defined below it. Once parsed,
 * item_lists() gives one ordered view over the sections' items, using Body::items() to hide which
 * kind of body is held.
 */
#include "model/template.hpp"

#include "model/read_fields.hpp"
#include "platform/yaml/choice.hpp"
#include "geometry/readers.hpp"
#include "style/readers.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

constexpr auto version_choice = yaml::untagged<Version>("Version", yaml::f64, yaml::text);

// The keyword list stands in enum order: "last_page" is entry 3 and Repeat::last_page has the
// value 3. Keep the two in step.
constexpr auto repeat_keyword = keywords<Repeat>(repeat_keywords);

constexpr auto band_record = yaml::record<Band>("Band", yaml::optional("repeat", &Band::repeat, read_repeat),
                                                yaml::optional("height", &Band::height, yaml::f64),
                                                yaml::defaulted("items", &Band::items, read_item_list));

constexpr auto flow_body_record = yaml::record<FlowBody>(
    "FlowBody", yaml::optional("box", &FlowBody::box, geometry::read_box_spec),
    yaml::optional("gap", &FlowBody::gap, geometry::read_length),
    yaml::defaulted("items", &FlowBody::items, read_item_list));

constexpr auto absolute_body_record =
    yaml::record<AbsoluteBody>("AbsoluteBody", yaml::defaulted("items", &AbsoluteBody::items, read_item_list));

// Body::kind() casts the variant index to BodyKind, so the names, the enum and the variant's
// alternatives must share one order. For "absolute" all three are at 1: body_kind_names[1],
// BodyKind::absolute and AbsoluteBody.
constexpr auto body_choice = yaml::tagged<Body>("Body", yaml::variant(body_kind_names[0], read_flow_body),
                                                yaml::variant(body_kind_names[1], read_absolute_body));

constexpr auto sections_record = yaml::record<Sections>(
    "Sections", yaml::optional("header", &Sections::header, read_band),
    yaml::required("body", &Sections::body, read_body_tag),
    yaml::optional("footer", &Sections::footer, read_band));

constexpr auto template_record = yaml::record<Template>(
    "Template", yaml::optional("version", &Template::version, read_version),
    yaml::optional("name", &Template::name, yaml::text),
    yaml::defaulted("document", &Template::document, read_document_meta),
    yaml::defaulted("page", &Template::page, geometry::read_page_spec),
    yaml::defaulted("styles", &Template::styles, style::read_style_map),
    yaml::defaulted("defaults", &Template::defaults, read_template_defaults),
    yaml::defaulted("formats", &Template::formats, read_named_formats),
    yaml::required("sections", &Template::sections, read_sections));

}  // namespace

const ItemList& Body::items() const {
  // The explicit return type matters: without it the lambda would return a copy of the list, and
  // the caller would get a reference to a dead temporary.
  return std::visit([](const auto& b) -> const ItemList& { return b.items; }, value);
}

// The entries are views into this object's lists, so they must not outlive it or a change to those
// lists. A band that is present but has no items still gets an entry, with an empty span; without
// header and footer the result is the body alone.
std::vector<SectionItems> Sections::item_lists() const {
  std::vector<SectionItems> out;
  if (header) out.push_back({header_items_path, header->items});
  out.push_back({body_items_path, body.items()});
  if (footer) out.push_back({footer_items_path, footer->items});
  return out;
}

yaml::Result<Template> read_template(yaml::Input in) { return template_record(in); }
yaml::Result<Version> read_version(yaml::Input in) { return version_choice(in); }
yaml::Result<Sections> read_sections(yaml::Input in) { return sections_record(in); }
yaml::Result<Band> read_band(yaml::Input in) { return band_record(in); }
yaml::Result<Repeat> read_repeat(yaml::Input in) { return repeat_keyword(in); }
yaml::Result<Body> read_body_tag(yaml::Input in) { return body_choice(in); }
yaml::Result<FlowBody> read_flow_body(yaml::Input in) { return flow_body_record(in); }
yaml::Result<AbsoluteBody> read_absolute_body(yaml::Input in) { return absolute_body_record(in); }

}  // namespace vornask::model
