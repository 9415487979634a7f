// Every mapping key of a template must be a string.
#pragma once

#include <optional>
#include <string_view>

#include "core/parse/error.hpp"
#include "core/parse/trail.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::core::parse::keys {

// The text of a string key (tags looked through); nothing for other kinds.
std::optional<std::string_view> name(const platform::yaml::Node& node);

error::Check walk(const platform::yaml::Node& value, Trail& trail);
error::Check template_(const platform::yaml::Node& value);

}  // namespace vornask::core::parse::keys
