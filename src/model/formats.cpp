/*
 * Reads a template's `defaults` mapping and its `formats` registry. The tables build on one
 * another from top to bottom: a format reference is part of the format defaults, which are part of
 * the template defaults. The registry has an entry record of its own and shares no table with
 * them.
 */
#include "model/formats.hpp"

#include "model/read_fields.hpp"
#include "style/readers.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

constexpr auto inline_record =
    yaml::record<InlineFormat>("InlineFormat", yaml::required("pattern", &InlineFormat::pattern, yaml::text));

// The inline form is a mapping only: a list is no format at all.
struct InlineMapping {
  // Any other node kind is turned away before inline_record sees it; the error borrows that
  // record's description to say what was expected.
  yaml::Result<InlineFormat> operator()(yaml::Input in) const {
    if (in.kind() != yaml::Kind::Mapping) return yaml::fail(in.invalid_type(inline_record.description()));
    return inline_record(in);
  }
};

// A text such as `long` gives the string alternative, while `{pattern: yyyy}` gives an
// InlineFormat whose pattern is `yyyy`.
constexpr auto format_ref = yaml::untagged<FormatRef>("FormatRef", yaml::text, InlineMapping{});

constexpr auto format_defaults_record = yaml::record<FormatDefaults>(
    "FormatDefaults", yaml::optional("date", &FormatDefaults::date, format_ref),
    yaml::optional("datetime", &FormatDefaults::datetime, format_ref),
    yaml::optional("number", &FormatDefaults::number, format_ref),
    yaml::optional("currency", &FormatDefaults::currency, format_ref),
    yaml::optional("percentage", &FormatDefaults::percentage, format_ref),
    yaml::optional("quantity", &FormatDefaults::quantity, format_ref));

constexpr auto defaults_record = yaml::record<TemplateDefaults>(
    "TemplateDefaults", yaml::optional("locale", &TemplateDefaults::locale, yaml::text),
    yaml::optional("currency", &TemplateDefaults::currency, yaml::text),
    yaml::optional("style", &TemplateDefaults::style, style::read_style),
    yaml::optional("formats", &TemplateDefaults::formats, format_defaults_record));

// Both keys are required, so an entry without `type` fails instead of passing as
// NamedFormatKind::date, the field's default.
constexpr auto named_format_record = yaml::record<NamedFormat>(
    "NamedFormat",
    yaml::required("type", &NamedFormat::type, keywords<NamedFormatKind>(named_format_kind_keywords)),
    yaml::required("pattern", &NamedFormat::pattern, yaml::text));

constexpr auto named_formats = yaml::map(named_format_record);

}  // namespace

yaml::Result<TemplateDefaults> read_template_defaults(yaml::Input in) { return defaults_record(in); }
yaml::Result<NamedFormats> read_named_formats(yaml::Input in) { return named_formats(in); }

}  // namespace vornask::model
