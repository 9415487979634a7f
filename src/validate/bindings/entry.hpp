// A `list` item's source array and its per-entry template.
#pragma once

#include <string_view>

#include "model/item.hpp"
#include "validate/context.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using diagnostics::Diagnostics;
using model::ListItem;

// The `data` key names an array: at the top level (or with `scope:
// document`) among the declared arrays, in a cell among the element's.
void check_list_source(const ListItem& list, const KeyScope& scope, std::string_view path, Diagnostics& out);

// The entry template's keys and the declarations as fields of the array's
// element.
void check_list_entries(const ListItem& list, const KeyScope& scope, std::string_view path, Diagnostics& out);

}  // namespace vornask::validate
