/*
 * Parses the request's texts one after another and hands the results to the validator, stopping at
 * the first text that cannot be parsed.
 */
#include "pipeline/sources.hpp"

#include "parse/definitions/definitions.hpp"
#include "parse/params.hpp"
#include "parse/parse_template.hpp"
#include "validate/validate.hpp"

namespace vornask::pipeline {

namespace {

diagnostics::Diagnostics only(const parse::CoreError& error) {
  diagnostics::Diagnostics list;
  list.push(error.to_diagnostic());
  return list;
}

}  // namespace

diagnostics::Diagnostics validate_strings(const std::optional<std::string>& definitions,
                                          std::string_view template_text,
                                          const std::optional<std::string>& params) {
  std::optional<parse::Definitions> defs;
  if (definitions) {
    auto parsed = parse::parse_definitions(*definitions);
    // Later texts stay unparsed: with definitions and template both broken, only the definitions
    // error is listed.
    if (!parsed) return only(parsed.error());
    defs = std::move(*parsed);
  }
  auto tmpl = parse::parse_template(template_text);
  if (!tmpl) return only(tmpl.error());
  std::optional<parse::Value> data;
  if (params) {
    auto parsed = parse::parse_params(*params);
    if (!parsed) return only(parsed.error());
    data = std::move(*parsed);
  }
  // A null pointer marks a text the request left out. The others point at locals, so they hold
  // only for this call.
  return validate::validate(defs ? &*defs : nullptr, *tmpl, data ? &*data : nullptr);
}

}  // namespace vornask::pipeline
