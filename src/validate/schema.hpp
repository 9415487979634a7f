// The params against the schema the definitions declare, and declarations
// that cannot take effect. Every finding is a warning without a path; the
// `key` argument names the place.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parse/definitions/definitions.hpp"
#include "parse/params.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using parse::Definitions;
using parse::Schema;
using diagnostics::Diagnostics;

void check_definitions_quality(const Definitions& definitions, Diagnostics& out);
void quality_walk(const std::string& key, const Schema& node, Diagnostics& out);

// Nothing unless the params are an object.
void check_params_schema(const Definitions& definitions, const parse::Value& params, Diagnostics& out);
void check_object(std::optional<std::string_view> prefix, const std::vector<std::string>& required,
                  const std::map<std::string, Schema>& properties, const platform::json::Object& object,
                  Diagnostics& out);
void check_value(const std::string& key, const Schema& node, const parse::Value& value, Diagnostics& out);

}  // namespace vornask::validate
