// Box keys that only act on some boxes, and table pagination keys that
// only act on tables of the flow body.
#pragma once

#include <string_view>

#include "model/template.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

// Grid keys on a box that is not a grid, layout keys on a box without children.
void check_item_box_keys(const model::Item& item, std::string_view path, diagnostics::Diagnostics& out);
void check_table_pagination_keys(const model::Template& t, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
