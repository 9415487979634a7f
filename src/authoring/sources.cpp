#include "authoring/sources.hpp"

#include "core/parse/definitions/definitions.hpp"
#include "core/parse/params.hpp"
#include "core/parse/parse_template.hpp"

namespace vornask::authoring::sources {

namespace {

diagnostics::Diagnostics only(const core::error::CoreError& error) {
  diagnostics::Diagnostics list;
  list.push(error.to_diagnostic());
  return list;
}

}  // namespace

std::optional<diagnostics::Diagnostics> validate_strings(const std::optional<std::string>& definitions,
                                                         std::string_view template_text,
                                                         const std::optional<std::string>& params) {
  if (definitions) {
    if (auto parsed = core::definitions::parse_definitions(*definitions); !parsed) {
      return only(parsed.error());
    }
  }
  if (auto parsed = core::template_::parse_template(template_text); !parsed) {
    return only(parsed.error());
  }
  if (params) {
    if (auto parsed = core::params::parse_params(*params); !parsed) {
      return only(parsed.error());
    }
  }
  // The validator's run over the three comes here.
  return std::nullopt;
}

}  // namespace vornask::authoring::sources
