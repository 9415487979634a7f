// The format catalog: per field type, every display variant with its origin
// and exemplar renderings, and the answers to pattern probes. All renderings
// go through the value formatter that layout uses.
#pragma once

#include <span>
#include <vector>

#include "authoring/formats/pattern.hpp"
#include "authoring/formats/probe.hpp"
#include "authoring/formats/settings.hpp"
#include "formatter/lang/lang.hpp"

namespace vornask::authoring::formats {

// The types listed, in catalog order.
inline constexpr FieldType catalog_types[] = {FieldType::date,   FieldType::datetime,   FieldType::currency,
                                              FieldType::number, FieldType::percentage, FieldType::quantity};

struct FormatCatalog {
  std::vector<FormatTypeEntry> types;
  std::vector<ProbeResult> probes;  // one per probe, in probe order
};

// Never fails; `tmpl` may be null.
FormatCatalog format_catalog(const model::Template* tmpl, const formatter::LangPack& pack,
                             std::span<const pattern::PatternProbe> probes);

}  // namespace vornask::authoring::formats
