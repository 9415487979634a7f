// The template-level settings the value formatter takes beside the locale
// pack, and the records of the format catalog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formatter/format/format.hpp"
#include "model/template.hpp"
#include "parse/definitions/schema.hpp"

namespace vornask::authoring::formats {

using parse::FieldType;

// The template's `defaults.currency`, `defaults.formats` and `formats`
// registry; all absent without a template.
struct FormatSettings {
  std::optional<std::string> currency;
  std::optional<model::FormatDefaults> defaults;
  std::optional<model::NamedFormats> registry;

  static FormatSettings of(const model::Template* tmpl);
  // The formatter's view; borrows from the settings.
  formatter::FormatContext context() const;
};

// Where a variant comes from.
enum class FormatOrigin : std::uint8_t { Builtin, LocalePack, Registry };

struct FormatVariant {
  std::string name;  // as a binding's `format` spells it
  FormatOrigin origin = FormatOrigin::Builtin;
  std::vector<std::string> examples;  // the type's exemplars, in order
  bool drops_time = false;            // a datetime variant that shows no time of day

  friend bool operator==(const FormatVariant&, const FormatVariant&) = default;
};

struct FormatTypeEntry {
  std::string type_name;
  std::vector<FormatVariant> variants;
  bool default_only = false;  // number, quantity and percentage

  friend bool operator==(const FormatTypeEntry&, const FormatTypeEntry&) = default;
};

}  // namespace vornask::authoring::formats
