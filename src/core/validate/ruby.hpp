// Ruby entries of text items: the cap on their number, empty and overlong
// bases and readings.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/model/template.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::core::validate::ruby {

inline constexpr std::size_t max_entries = 256;
inline constexpr std::size_t max_entry_chars = 64;

void check_text_ruby(const template_::items::TextItem& item, std::string_view path, diagnostics::Diagnostics& out);
void check_ruby(const template_::Template& t, diagnostics::Diagnostics& out);

}  // namespace vornask::core::validate::ruby
