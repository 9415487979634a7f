// Loading the three texts of a request: definitions, template, params.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "diagnostics/diagnostic.hpp"

namespace vornask::pipeline {

// The validate road: the texts parsed in the order definitions, template,
// params, a fatal parse error standing as its one diagnostic, else the
// validator's findings.
diagnostics::Diagnostics validate_strings(const std::optional<std::string>& definitions,
                                          std::string_view template_text,
                                          const std::optional<std::string>& params);

}  // namespace vornask::pipeline
