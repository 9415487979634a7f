// Every mapping key of a template must be a string.
#pragma once

#include <optional>
#include <string_view>

#include "parse/error.hpp"
#include "parse/trail.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::parse {

// The text of a string key (tags looked through); nothing for other kinds.
std::optional<std::string_view> key_name(const platform::yaml::Node& node);

Check walk_keys(const platform::yaml::Node& value, Trail& trail);
Check check_template_keys(const platform::yaml::Node& value);

}  // namespace vornask::parse
