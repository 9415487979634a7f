// The path-tracked typed readers of the definitions document.
#pragma once

#include "parse/definitions/definitions.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::parse {

struct DefinitionsReader {
  platform::yaml::Result<Definitions> operator()(platform::yaml::Input in) const;
};
inline constexpr DefinitionsReader read_definitions{};


struct SchemaReader {
  platform::yaml::Result<Schema> operator()(platform::yaml::Input in) const;
};
inline constexpr SchemaReader read_schema{};

}  // namespace vornask::parse
