// Repeats in a flow body: the elements of the bound array, imposition grids
// with their cut marks, and stacked cards.
#include <string>
#include <variant>

#include "layout/engine/ctx.hpp"
#include "parse/params.hpp"

namespace vornask::layout {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

}  // namespace

std::optional<std::vector<parse::Value>> Ctx::array_elements(std::string_view key, std::string_view label) {
  const parse::Value* found = parse::resolve_path(input.params, key);
  if (found == nullptr) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::missing_data)
                         .arg("scope", std::string(label) + " data ")
                         .arg("key", key));
    return std::nullopt;
  }
  const auto* array = std::get_if<platform::json::Array>(&found->v);
  if (array == nullptr) {
    diagnostics.push(Diagnostic::new_(DiagnosticCode::not_an_array).arg("key", key));
    return std::nullopt;
  }
  return *array;
}

}  // namespace vornask::layout
