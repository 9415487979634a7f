/*
 * Parses definitions, template and parameters in that order, then validates them together. The
 * first text that fails to parse ends the run with its error as the single diagnostic, so the
 * validator runs only when every given text has parsed. Absent definitions or parameters reach it
 * as null pointers.
 */
#include "authoring/sources.hpp"

#include "core/parse/definitions/definitions.hpp"
#include "core/parse/params.hpp"
#include "core/parse/parse_template.hpp"
#include "core/validate/validate.hpp"

namespace vornask::authoring::sources {

namespace {

diagnostics::Diagnostics only(const core::error::CoreError& error) {
  diagnostics::Diagnostics list;
  list.push(error.to_diagnostic());
  return list;
}

}  // namespace

diagnostics::Diagnostics validate_strings(const std::optional<std::string>& definitions,
                                          std::string_view template_text,
                                          const std::optional<std::string>& params) {
  std::optional<core::definitions::Definitions> defs;
  // An empty string still counts as given and is parsed; only an absent one is skipped.
  if (definitions) {
    auto parsed = core::definitions::parse_definitions(*definitions);
    if (!parsed) return only(parsed.error());
    defs = std::move(*parsed);
  }
  auto tmpl = core::template_::parse_template(template_text);
  if (!tmpl) return only(tmpl.error());
  std::optional<core::params::Value> data;
  if (params) {
    auto parsed = core::params::parse_params(*params);
    if (!parsed) return only(parsed.error());
    data = std::move(*parsed);
  }
  return core::validate::validate(defs ? &*defs : nullptr, *tmpl, data ? &*data : nullptr);
}

}  // namespace vornask::authoring::sources
