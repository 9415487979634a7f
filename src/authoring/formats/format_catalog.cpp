/*
 * Builds the catalog from one shared settings value: an entry per listed type, then a result per
 * probe.
 */
#include "authoring/formats/format_catalog.hpp"

#include "authoring/formats/variants.hpp"

namespace vornask::authoring::formats {

FormatCatalog format_catalog(const model::Template* tmpl, const formatter::LangPack& pack,
                             std::span<const pattern::PatternProbe> probes) {
  const auto settings = FormatSettings::of(tmpl);
  FormatCatalog out;
  for (const auto type : catalog_types) out.types.push_back(variants::type_entry(type, tmpl, pack, settings));
  // Probes past the cap still add a result, so results[i] answers probes[i].
  for (std::size_t i = 0; i < probes.size(); ++i) out.probes.push_back(probe::run(i, probes[i], pack, settings));
  return out;
}

}  // namespace vornask::authoring::formats
