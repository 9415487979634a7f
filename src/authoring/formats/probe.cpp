/*
 * Tries a pattern on the exemplar instant by installing it as the default format of its type, then
 * formatting a field that sets only its type.
 */
#include "authoring/formats/probe.hpp"

#include "authoring/formats/exemplar.hpp"
#include "authoring/reference/text.hpp"
#include "formatter/format/format.hpp"

namespace vornask::authoring::formats::probe {

ProbeResult run(std::size_t index, const pattern::PatternProbe& probe, const formatter::LangPack& pack,
                const FormatSettings& settings) {
  // Indexes 0 to 15 run. This test comes first, so an overlong pattern at index 16 reports
  // Skipped, not PatternTooLong.
  if (index >= pattern::max_probes) return {{}, std::nullopt, ProbeOutcome::Skipped};
  if (reference::char_count(probe.pattern) > pattern::max_pattern_chars) {
    return {{}, std::nullopt, ProbeOutcome::PatternTooLong};
  }
  const FieldType type = probe.probe_type.field_type();
  model::FormatDefaults defaults;
  auto& entry = type == FieldType::date ? defaults.date : defaults.datetime;
  entry = model::FormatRef{model::InlineFormat{probe.pattern}};
  // The copy keeps the caller's settings intact for the next probe; its defaults are replaced
  // whole, not merged.
  FormatSettings probing = settings;
  probing.defaults = std::move(defaults);

  parse::FieldSpec field;
  field.field_type = type;
  auto formatted = formatter::format_value(platform::json::Value(exemplar::instant), &field, std::nullopt,
                                           probing.context(), pack);
  // A failed format still counts as Answered, with empty text and no warning.
  if (!formatted) return {{}, std::nullopt, ProbeOutcome::Answered};
  ProbeResult out{std::move(formatted->text), std::nullopt, ProbeOutcome::Answered};
  if (formatted->warning) out.warning = formatted->warning->text();
  return out;
}

}  // namespace vornask::authoring::formats::probe
