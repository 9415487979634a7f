// The document metadata: the caps on keywords and authors, and the keys its
// texts interpolate.
#pragma once

#include <cstddef>

#include "core/model/template.hpp"
#include "core/validate/context.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::core::validate::document {

inline constexpr std::size_t max_entries = 64;

void check_document(const template_::Template& t, const BindingContext& ctx, diagnostics::Diagnostics& out);

}  // namespace vornask::core::validate::document
