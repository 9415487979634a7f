// Every table of the section lists and containers: its data key, the keys
// and content of its columns, and its row conditions.
#pragma once

#include <cstddef>

#include "model/template.hpp"
#include "validate/context.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

inline constexpr std::size_t max_row_conditions = 16;

void check_tables(const model::Template& t, const BindingContext& ctx, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
