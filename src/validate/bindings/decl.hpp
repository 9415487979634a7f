// An item's `bindings` declarations: their names and use (structure), and
// their keys resolved against the data (keys), with the walks that apply
// both to every item of a section.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "model/item.hpp"
#include "validate/context.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using diagnostics::Diagnostics;
using model::Item;

inline constexpr std::size_t max_bindings = 256;

// `item_path.bindings.name`, the name echoed for inline use.
std::string declaration_path(std::string_view item_path, std::string_view name);

// Suspect interpolation keys, the declaration cap, names that can never be
// referenced and declarations no text uses.
void check_item_structure(const Item& item, std::string_view path, Diagnostics& out);

// Declared keys against the data of the scope, and declarations that shadow
// a data key.
void check_item_keys(const Item& item, const KeyScope& scope, std::string_view path, Diagnostics& out);
// `check_item_keys` and the list checks on the items and container children;
// cells of repeats and tables are reached through the cell checks.
void walk_keys(std::span<const Item> items, const KeyScope& scope, std::string_view prefix, Diagnostics& out);

}  // namespace vornask::validate
