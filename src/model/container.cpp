#include "model/container.hpp"

#include "model/read_fields.hpp"
#include "model/item.hpp"
#include "platform/yaml/record.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

// No `type` and no `link`: inside a repeat cell, a card or a column cell a
// `type` key is an unknown key like any other.
constexpr auto container_item = yaml::record<ContainerItem>(
    "ContainerItem", id<ContainerItem>(), visible<ContainerItem>(), box<ContainerItem>(),
    style_names<ContainerItem>(), style<ContainerItem>(),
    yaml::defaulted("items", &ContainerItem::items, read_item_list));

}  // namespace

yaml::Result<ContainerItem> read_container_item(yaml::Input in) { return container_item(in); }

}  // namespace vornask::model
