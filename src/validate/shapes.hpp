// Text style keys set on shapes and text marks, where nothing uses them.
#pragma once

#include <string_view>

#include "model/template.hpp"
#include "style/style.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

void flag_inert(const style::Style& style, std::string_view item_word, std::string_view path,
                diagnostics::Diagnostics& out);
// The style of a text's mark, a rect, an ellipse or a check box.
void check_shape_style(const model::Item& item, std::string_view path, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
