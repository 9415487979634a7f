// Box keys that only act on some boxes, and table pagination keys that
// only act on tables of the flow body.
#pragma once

#include "core/model/template.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::core::validate::box_keys {

void check_box_keys(const template_::Template& t, diagnostics::Diagnostics& out);
void check_table_pagination_keys(const template_::Template& t, diagnostics::Diagnostics& out);

}  // namespace vornask::core::validate::box_keys
