/*
 * Lists the display variants of a field type and renders sample values with each. type_entry
 * drives the work: it collects names in order of precedence in a Spellings, then renders each
 * collected name through render and, for datetime, compares two instants in drops_time. Both end
 * in render_one, which turns a formatting error into an empty string, so one failing variant does
 * not stop the listing.
 */
#include "authoring/formats/variants.hpp"

#include <set>
#include <utility>

#include "authoring/formats/exemplar.hpp"
#include "diagnostics/echo.hpp"

namespace vornask::authoring::formats::variants {

namespace {

// A name that sanitizing or clipping would alter is left out, not listed in its altered form.
bool survives_echo(std::string_view name) { return diagnostics::sanitize(name, name_clip) == name; }

// Names with their origin, each listed once under the first origin it came
// with.
class Spellings {
 public:
  void add(std::string_view name, FormatOrigin origin) {
    // Only the first insertion appends, so a registry name that the pack also uses stays a single
    // Registry entry.
    if (seen_.emplace(name).second) list_.emplace_back(std::string(name), origin);
  }
  const std::vector<std::pair<std::string, FormatOrigin>>& list() const { return list_; }

 private:
  std::set<std::string, std::less<>> seen_;
  std::vector<std::pair<std::string, FormatOrigin>> list_;
};

void add_pack_keys(Spellings& spellings, const formatter::TextMap<std::string>& patterns) {
  for (const auto& [key, pattern] : patterns) {
    if (survives_echo(key)) spellings.add(key, FormatOrigin::LocalePack);
  }
}

}  // namespace

std::vector<std::string> registry_names(const model::Template& tmpl, FieldType type) {
  std::vector<std::string> out;
  const auto kind = type == FieldType::datetime ? model::NamedFormatKind::datetime : model::NamedFormatKind::date;
  // For other types kind has already fallen back to date, so this return keeps date names out of
  // their lists.
  if (type != FieldType::date && type != FieldType::datetime) return out;
  for (const auto& [name, format] : tmpl.formats) {
    // The cap counts accepted names only; skipped ones do not use it up.
    if (out.size() == max_registry_names) break;
    if (format.type == kind && survives_echo(name)) out.push_back(name);
  }
  return out;
}

std::string render_one(const platform::json::Value& value, FieldType type, std::optional<std::string_view> format,
                       const formatter::LangPack& pack, const FormatSettings& settings) {
  parse::FieldSpec field;
  field.field_type = type;
  if (type == FieldType::quantity) field.unit = "item";
  auto formatted = formatter::format_value(value, &field, format, settings.context(), pack);
  return formatted ? std::move(formatted->text) : std::string();
}

std::vector<std::string> render(FieldType type, std::string_view variant, const formatter::LangPack& pack,
                                const FormatSettings& settings) {
  std::vector<std::string> out;
  // An exemplar that fails still adds its empty string, so positions keep matching the exemplars.
  for (const auto& value : exemplar::values(type)) out.push_back(render_one(value, type, variant, pack, settings));
  return out;
}

bool drops_time(FieldType type, std::string_view variant, const formatter::LangPack& pack,
                const FormatSettings& settings) {
  if (type != FieldType::datetime) return false;
  using platform::json::Value;
  return render_one(Value(exemplar::instant), type, variant, pack, settings) ==
         render_one(Value(exemplar::other_time), type, variant, pack, settings);
}

FormatTypeEntry type_entry(FieldType type, const model::Template* tmpl, const formatter::LangPack& pack,
                           const FormatSettings& settings) {
  Spellings spellings;
  if (type == FieldType::date || type == FieldType::datetime) {
    if (tmpl != nullptr) {
      for (const auto& name : registry_names(*tmpl, type)) spellings.add(name, FormatOrigin::Registry);
    }
    // A datetime lists the pack's date keys too, after its datetime keys; a key found in both
    // appears once.
    if (type == FieldType::datetime) add_pack_keys(spellings, pack.datetime_formats);
    add_pack_keys(spellings, pack.date_formats);
  }
  if (type == FieldType::currency) {
    for (const auto* name : {"default", "symbol", "name"}) spellings.add(name, FormatOrigin::Builtin);
  }
  // For currency this repeats a name already added and changes nothing; for date types a registry
  // or pack name spelled default keeps its earlier origin.
  spellings.add("default", FormatOrigin::Builtin);

  FormatTypeEntry entry;
  entry.type_name = std::string(type.name());
  entry.default_only = type == FieldType::number || type == FieldType::quantity || type == FieldType::percentage;
  for (const auto& [name, origin] : spellings.list()) {
    entry.variants.push_back({name, origin, render(type, name, pack, settings), drops_time(type, name, pack, settings)});
  }
  return entry;
}

}  // namespace vornask::authoring::formats::variants
