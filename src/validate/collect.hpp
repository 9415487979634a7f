// The visits of a template's items with their document paths, the lists of
// images, tables and repeats that later steps of the run check, and the
// nesting limit of containers.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/item.hpp"
#include "model/template.hpp"
#include "model/walk.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using diagnostics::Diagnostics;
using model::Item;
using model::Template;

using model::ItemVisitor;
using model::NestedList;
using model::nested_lists;
using model::walk_items;

// The items of a list and, recursively, of the containers in it (nothing
// else is entered); `top` is true for the list's own items.
using ListVisitor = std::function<void(const Item& item, const std::string& path, bool top)>;
void walk_container_items(std::span<const Item> items, std::string_view prefix, const ListVisitor& visit);

// `walk_items` over the header, body and footer lists.
using SectionVisitor = std::function<void(const Item& item, const std::string& path, Diagnostics& out)>;
void walk_sections(const Template& t, Diagnostics& out, const SectionVisitor& visit);

struct ImageRef {
  std::string path;
  const model::ImageItem* item;
};

// Tables of the section lists and of containers only.
struct TableRef {
  std::string path;
  const model::TableItem* item;
};

struct RepeatRef {
  std::string path;
  std::string items_path;
  std::string_view kind;  // "repeat" or "repeat_flow"
  std::string_view data;
  std::span<const Item> items;
};

std::vector<ImageRef> collect_images(const Template& t);
std::vector<TableRef> collect_tables(const Template& t);
std::vector<RepeatRef> collect_repeats(const Template& t);

// Containers, repeats, repeat flows and table cells nested deeper than 32
// levels, counting the list at `depth`; the rest of a list is skipped after
// its first report.
void check_container_depth(std::span<const Item> items, std::size_t depth, std::string_view path, Diagnostics& out);

}  // namespace vornask::validate
