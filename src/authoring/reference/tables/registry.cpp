/*
 * Maps the text of each diagnostic code to the text of its severity, taken from the engine's own
 * code list.
 */
#include "authoring/reference/tables/registry.hpp"

#include "diagnostics/code.hpp"

namespace vornask::authoring::reference::tables::registry {

Registry registry() {
  Registry out;
  for (const auto code : diagnostics::DiagnosticCode::all()) {
    out.emplace(code.as_str(), diagnostics::as_str(code.severity()));
  }
  return out;
}

}  // namespace vornask::authoring::reference::tables::registry
