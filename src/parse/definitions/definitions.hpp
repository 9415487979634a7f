// The definitions document: the declared data schema of a template.
#pragma once

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parse/definitions/schema.hpp"
#include "parse/error.hpp"

namespace vornask::parse {


struct Definitions {
  std::optional<std::string> version;
  SchemaType type;
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::vector<std::string> required;
  std::map<std::string, Schema> properties;
};

// Cap, YAML read, non-finite guard, depth pre-check, typed read, then the
// shape checks. Every failure is fatal.
std::expected<Definitions, CoreError> parse_definitions(std::string_view text);

}  // namespace vornask::parse
