// The named-format registry and the format defaults.
#pragma once

#include <cstddef>

#include "model/template.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

inline constexpr std::size_t max_formats = 256;

void check_formats(const model::Template& t, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
