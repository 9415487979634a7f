// Limits on the shape of a definitions schema: nesting depth (checked on the
// untyped tree before the typed read), node and enum counts, and which keys
// fit which type (checked on the typed record).
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "parse/definitions/definitions.hpp"
#include "parse/error.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::parse {


inline constexpr std::uint64_t max_depth = 16;
inline constexpr std::uint64_t max_nodes = 4096;
inline constexpr std::size_t max_enum_entries = 256;

// The depth pre-check on the untyped tree of the whole document.
Check check_depth(const platform::yaml::Node& root);
Check for_each_property(const platform::yaml::Node& value, std::string_view prefix, std::uint64_t depth);
Check depth_node(const platform::yaml::Node& value, std::string_view path, std::uint64_t depth);

Check check_shape(const Definitions& definitions);
Check check_node(std::uint64_t& counter, const std::string& path, const Schema& node);
Check check_required_declared(std::string_view path, std::span<const std::string> names,
                              const std::map<std::string, Schema>& properties);

}  // namespace vornask::parse
