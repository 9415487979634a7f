// Which names select a date pattern, and printing a date-time through the
// pattern a format choice resolves to.
#pragma once

#include <string_view>

#include "parse/definitions/schema.hpp"
#include "formatter/format/datetime.hpp"
#include "formatter/format/format.hpp"
#include "formatter/lang/lang.hpp"

namespace vornask::formatter {

using parse::FieldType;

// Whether `name` is a declared date variant for a date or datetime field:
// a registry entry, or a key of the pack's pattern maps for that type.
bool declares(std::string_view name, FieldType type, const FormatContext& context, const LangPack& pack);

Formatted render(const FormatChoice& choice, const DateTime& value, const FormatContext& context,
                 const LangPack& pack, FieldType type);

}  // namespace vornask::formatter
