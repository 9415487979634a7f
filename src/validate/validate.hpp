// The validator: checks a parsed template against its definitions and
// params in one fixed order of steps and returns every finding. It never
// fails; whether the document is refused (any finding of severity error)
// is the caller's decision.
#pragma once

#include <string_view>

#include "model/template.hpp"
#include "parse/definitions/definitions.hpp"
#include "parse/params.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

// `definitions` and `params` are null when the request carried none. The
// findings come de-duplicated, in the order the steps raised them.
diagnostics::Diagnostics validate(const parse::Definitions* definitions, const model::Template& tmpl,
                                  const parse::Value* params);

// The params value at `key` must be an array; `label` names the item kind
// in the missing-data message ("repeat", "repeat_flow", "table").
void check_array_params(const parse::Value* params, std::string_view key, std::string_view label,
                        std::string_view path, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
