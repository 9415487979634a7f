// Params: the data a template binds, given as JSON or YAML text and held as
// one JSON value tree.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "parse/error.hpp"
#include "platform/json/json.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::parse {

using Value = platform::json::Value;

// Cap, YAML read (JSON texts included), non-finite guard, conversion. Plain
// JSON objects and arrays are read directly, with the same outcome.
std::expected<Value, CoreError> parse_params(std::string_view text);
// The same through the YAML reader alone.
std::expected<Value, CoreError> parse_params_yaml(std::string_view text);

// A YAML value as a JSON value: a tagged node (a local or a verbatim tag)
// becomes an object with the one member "!name"; mapping keys that are scalars become their text, later
// entries winning. Fails with "key must be a string" for other keys.
std::expected<Value, std::string> to_json(const platform::yaml::Node& node);

// The value at a dotted key: each step an object member, arrays never
// entered, the given value itself never the answer. Borrows from `value`.
const Value* resolve_path(const Value& value, std::string_view path);

}  // namespace vornask::parse
