// The named-format registry and the format defaults.
#pragma once

#include <cstddef>

#include "core/model/template.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::core::validate::formats {

inline constexpr std::size_t max_formats = 256;

void check_formats(const template_::Template& t, diagnostics::Diagnostics& out);

}  // namespace vornask::core::validate::formats
