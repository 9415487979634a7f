// Box keys that only act on some boxes, and table pagination keys that
// only act on tables of the flow body.
#pragma once

#include "model/template.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

void check_box_keys(const model::Template& t, diagnostics::Diagnostics& out);
void check_table_pagination_keys(const model::Template& t, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
