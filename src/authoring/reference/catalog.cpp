/*
 * Parses the built-in catalog text into a JSON value for the caller and throws when parsing fails.
 */
#include "authoring/reference/catalog.hpp"

#include <stdexcept>

namespace vornask::authoring::reference {

json::Value parsed_catalog() {
  auto catalog = read_json(REFERENCE_CATALOG);
  if (!catalog) throw std::logic_error("the committed catalog is valid JSON");
  return std::move(*catalog);
}

}  // namespace vornask::authoring::reference
