// Rich-text spans of text items: content, the cap, and span style keys that
// have no effect on a span.
#pragma once

#include <cstddef>
#include <string_view>

#include "model/template.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

inline constexpr std::size_t max_spans = 256;

void check_text_spans(const model::TextItem& item, std::string_view path, diagnostics::Diagnostics& out);
// `check_text_spans` when the item is a text.
void check_item_spans(const model::Item& item, std::string_view path, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
