// Bindings inside repeat cells, repeat-flow cards and table column cells,
// where keys name fields of one element of the bound array unless a binding
// escapes with `scope: document`.
#pragma once

#include <span>
#include <string_view>

#include "model/item.hpp"
#include "validate/bindings/surfaces.hpp"
#include "validate/context.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using diagnostics::Diagnostics;
using model::Item;
using model::BindingMap;

// The items of a cell (and the children of containers in it).
void check_cell_bindings(std::span<const Item> items, const CellContext& ctx, std::string_view items_path,
                         Diagnostics& out);

// The undeclared interpolation keys of a text, as element fields.
void check_cell_text(Text text, const BindingMap* declarations, const CellContext& ctx, std::string_view path,
                     Diagnostics& out);

// A field or nested array of the element.
void check_cell_field(std::string_view key, const CellContext& ctx, std::string_view path, Diagnostics& out);

}  // namespace vornask::validate
