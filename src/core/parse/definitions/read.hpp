// The path-tracked typed readers of the definitions document.
#pragma once

#include "core/parse/definitions/definitions.hpp"
#include "platform/yaml/read.hpp"

namespace vornask::core::definitions {

struct DefinitionsReader {
  platform::yaml::Result<Definitions> operator()(platform::yaml::Input in) const;
};
inline constexpr DefinitionsReader read_definitions{};

namespace schema {

struct SchemaReader {
  platform::yaml::Result<Schema> operator()(platform::yaml::Input in) const;
};
inline constexpr SchemaReader read_schema{};

}  // namespace schema
}  // namespace vornask::core::definitions
