/*
 * Collects the known words from the build itself, so that they follow the code. Diagnostic names
 * and capabilities are copied from their lists, while the wire words come from a walk over the
 * catalog's JSON. All of them land in sets, so repeats and the order of the walk do not matter.
 */
#include "authoring/reference/vocabulary.hpp"

#include <vector>

#include "authoring/reference/catalog.hpp"
#include "diagnostics/code.hpp"
#include "pipeline/engine_info.hpp"

namespace vornask::authoring::reference::vocabulary {

WordSet catalog_vocabulary(const json::Value& catalog) {
  WordSet words;
  // The explicit stack holds pointers into the catalog, so deep nesting does not use up the call
  // stack.
  std::vector<const json::Value*> stack{&catalog};
  while (!stack.empty()) {
    const json::Value* value = stack.back();
    stack.pop_back();
    if (const auto* array = std::get_if<json::Array>(&value->v)) {
      for (const auto& element : *array) stack.push_back(&element);
      continue;
    }
    const auto* object = std::get_if<json::Object>(&value->v);
    if (object == nullptr) continue;
    for (const auto& [key, member] : *object) {
      // Here the keys are the words; what lies beneath them is reached by the push below.
      if (key == "$defs" || key == "properties") {
        if (const auto* names = as_object(&member)) {
          for (const auto& [name, unused] : *names) words.insert(name);
        }
      } else if (key == "const") {
        if (const auto* text = as_string(&member)) words.insert(*text);
      } else if (key == "enum") {
        if (const auto* list = as_array(&member)) {
          for (const auto& element : *list) {
            if (const auto* text = as_string(&element)) words.insert(*text);
          }
        }
      }
      // Members already harvested are walked too: {"properties": {"a": {"const": "b"}}} yields
      // both a and b.
      stack.push_back(&member);
    }
  }
  return words;
}

Known Known::of_this_build() {
  Known known;
  for (const auto code : diagnostics::DiagnosticCode::all()) known.codes.emplace(code.as_str());
  for (const auto name : pipeline::EngineInfo::current().capabilities) known.capabilities.emplace(name);
  known.wire_words = catalog_vocabulary(parsed_catalog());
  return known;
}

}  // namespace vornask::authoring::reference::vocabulary
