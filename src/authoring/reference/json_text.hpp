// JSON for the authoring tools: a text read into a value tree (the catalog
// and anything shaped like it), member lookups that treat a member of the
// wrong kind as absent, and the normal form of the committed catalog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "platform/json/json.hpp"
#include "platform/json/parse.hpp"

namespace vornask::authoring::reference {

namespace json = platform::json;

// Collections nested deeper than this are refused while reading.
inline constexpr std::size_t max_json_depth = 128;

// One JSON value from `text`: whole numbers stay whole (negative ones as
// int64, the others as uint64), other numbers are doubles; a key met twice
// keeps its last value.
std::expected<json::Value, json::ReadError> read_json(std::string_view text);

// The member `key` of an object; null for anything else or when absent.
const json::Value* member(const json::Value& value, std::string_view key);
// The value as an object, array or string; null when it is another kind.
const json::Object* as_object(const json::Value* value);
const json::Array* as_array(const json::Value* value);
const std::string* as_string(const json::Value* value);

// The value as indented text (json::IndentedWriter) with keys in byte order
// and a final line feed: the normal form of the committed catalog.
std::string write_indented(const json::Value& value);

}  // namespace vornask::authoring::reference
