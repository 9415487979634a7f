// The display variants of one field type and their renderings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/formats/settings.hpp"
#include "formatter/lang/lang.hpp"
#include "platform/json/json.hpp"

namespace vornask::authoring::formats::variants {

// At most this many names are taken from a template's registry per type.
inline constexpr std::size_t max_registry_names = 256;
// Names are compared with what the echo rules keep of them at this clip.
inline constexpr std::size_t name_clip = 200;

// The type's variants: for date and datetime the template's names, then
// the pack's, then `default`; `default`, `symbol` and `name` for currency;
// `default` alone otherwise. Each rendered with the type's exemplars.
FormatTypeEntry type_entry(FieldType type, const model::Template* tmpl, const formatter::LangPack& pack,
                           const FormatSettings& settings);

// The registry names of the type's kind (`date` or `datetime` formats) in
// name order, without names the echo rules would change, at most 256.
std::vector<std::string> registry_names(const model::Template& tmpl, FieldType type);

// The type's exemplars rendered with one variant.
std::vector<std::string> render(FieldType type, std::string_view variant, const formatter::LangPack& pack,
                                const FormatSettings& settings);

// One value as a field of the type (quantities with the unit key "item"),
// through the value formatter; a warning is dropped, an error gives "".
std::string render_one(const platform::json::Value& value, FieldType type, std::optional<std::string_view> format,
                       const formatter::LangPack& pack, const FormatSettings& settings);

// Whether a datetime variant renders two instants of one day alike.
bool drops_time(FieldType type, std::string_view variant, const formatter::LangPack& pack,
                const FormatSettings& settings);

}  // namespace vornask::authoring::formats::variants
