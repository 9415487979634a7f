// The diagnostic registry: every code's wire name with its severity word.
#pragma once

#include <map>
#include <string>

namespace vornask::authoring::reference::tables::registry {

// Wire name to "error", "warning" or "info", in byte order of names.
using Registry = std::map<std::string, std::string>;

// All codes of the catalogue, built anew.
Registry registry();

}  // namespace vornask::authoring::reference::tables::registry
