// Rich-text spans of text items: content, the cap, and span style keys that
// have no effect on a span.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/model/template.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::core::validate::spans {

inline constexpr std::size_t max_spans = 256;

void check_text_spans(const template_::items::TextItem& item, std::string_view path, diagnostics::Diagnostics& out);
void check_spans(const template_::Template& t, diagnostics::Diagnostics& out);

}  // namespace vornask::core::validate::spans
