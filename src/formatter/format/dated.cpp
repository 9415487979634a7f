/*
 * Picks the date pattern for a field and prints a date-time through it. A name is looked up in the
 * context's registry first and then in the language pack; declares uses the same two sources as
 * render, so a name it accepts for a date or datetime field renders without a warning.
 */
#include "formatter/format/dated.hpp"

namespace vornask::formatter {

namespace {

const std::string* find(const TextMap<std::string>& map, std::string_view key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// The pack's own pattern for a variant: a date-time looks in its own map,
// then among the date patterns.
const std::string* pack_pattern(std::string_view name, FieldType type, const LangPack& pack) {
  if (type == FieldType::datetime) {
    if (const auto* p = find(pack.datetime_formats, name)) {
      return p;
    }
  }
  return find(pack.date_formats, name);
}

// A pack with a "default" only among its date patterns gives that one to date-times too; the
// built-in pattern comes last.
std::string_view default_pattern(FieldType type, const LangPack& pack) {
  if (const auto* p = pack_pattern("default", type, pack)) {
    return *p;
  }
  return type == FieldType::datetime ? "yyyy-MM-dd HH:mm" : "yyyy-MM-dd";
}

}  // namespace

bool declares(std::string_view name, FieldType type, const FormatContext& context, const LangPack& pack) {
  if (type != FieldType::datetime && type != FieldType::date) {
    return false;
  }
  return context.named(name) != nullptr || pack_pattern(name, type, pack) != nullptr;
}

Formatted render(const FormatChoice& choice, const DateTime& value, const FormatContext& context,
                 const LangPack& pack, FieldType type) {
  // Set first, so that an unknown name still prints, with a warning beside it.
  std::string_view pattern = default_pattern(type, pack);
  std::optional<FormatWarning> warning;
  if (choice.kind == FormatChoice::Kind::Pattern) {
    pattern = choice.text;
  } else if (choice.kind == FormatChoice::Kind::Name) {
    // The registry wins over the pack, whatever the entry's own type.
    if (const auto* named = context.named(choice.text)) {
      pattern = named->pattern;
    } else if (const auto* p = pack_pattern(choice.text, type, pack)) {
      pattern = *p;
    } else if (choice.text != "default") {
      // The name "default" needs no entry: the pattern set above already covers it.
      warning = FormatWarning::unknown_variant(choice.text);
    }
  }
  return {render_datetime_pattern(pattern, value, pack), std::move(warning)};
}

}  // namespace vornask::formatter
