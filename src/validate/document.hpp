// The document metadata: the caps on keywords and authors, and the keys its
// texts interpolate.
#pragma once

#include <cstddef>

#include "model/template.hpp"
#include "validate/context.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

inline constexpr std::size_t max_metadata_entries = 64;

void check_document(const model::Template& t, const BindingContext& ctx, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
