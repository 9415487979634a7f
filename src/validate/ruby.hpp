// Ruby entries of text items: the cap on their number, empty and overlong
// bases and readings.
#pragma once

#include <cstddef>
#include <string_view>

#include "model/template.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

inline constexpr std::size_t max_ruby_entries = 256;
inline constexpr std::size_t max_entry_chars = 64;

void check_text_ruby(const model::TextItem& item, std::string_view path, diagnostics::Diagnostics& out);
// `check_text_ruby` when the item is a text.
void check_item_ruby(const model::Item& item, std::string_view path, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
