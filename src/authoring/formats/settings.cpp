/*
 * Copies a template's format settings into owned optionals and gives the formatter a context whose
 * defaults and registry point back into them, so a FormatSettings must outlive any context taken
 * from it.
 */
#include "authoring/formats/settings.hpp"

namespace vornask::authoring::formats {

FormatSettings FormatSettings::of(const model::Template* tmpl) {
  FormatSettings settings;
  if (tmpl == nullptr) return settings;
  settings.currency = tmpl->defaults.currency;
  settings.defaults = tmpl->defaults.formats;
  settings.registry = tmpl->formats;
  return settings;
}

formatter::FormatContext FormatSettings::context() const {
  formatter::FormatContext context;
  if (currency) context.currency = *currency;
  context.defaults = defaults ? &*defaults : nullptr;
  context.registry = registry ? &*registry : nullptr;
  return context;
}

}  // namespace vornask::authoring::formats
