// Text style keys set on shapes and text marks, where nothing uses them.
#pragma once

#include <string_view>

#include "model/template.hpp"
#include "style/style.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

void flag_inert(const style::Style& style, std::string_view item_word, std::string_view path,
                diagnostics::Diagnostics& out);
void check_shape_styles(const model::Template& t, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
