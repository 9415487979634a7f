#include "core/model/container.hpp"

#include "core/model/fields.hpp"
#include "core/model/item.hpp"
#include "platform/yaml/record.hpp"

namespace vornask::core::template_::imposition {
namespace {

namespace yaml = platform::yaml;

// No `type` and no `link`: inside a repeat cell, a card or a column cell a
// `type` key is an unknown key like any other.
constexpr auto container_item = yaml::record<ContainerItem>(
    "ContainerItem", fields::id<ContainerItem>(), fields::visible<ContainerItem>(), fields::box<ContainerItem>(),
    fields::style_names<ContainerItem>(), fields::style<ContainerItem>(),
    yaml::defaulted("items", &ContainerItem::items, read_item_list));

}  // namespace

yaml::Result<ContainerItem> read_container_item(yaml::Input in) { return container_item(in); }

}  // namespace vornask::core::template_::imposition
