/*
 * Follows a dotted path through nested objects: `a.b` finds `a`, then `b` inside it. The result
 * points into the given value, so it must not outlive it.
 */
#include "core/parse/params.hpp"

namespace vornask::core::params {

const Value* resolve_path(const Value& value, std::string_view path) {
  const Value* current = &value;
  std::size_t start = 0;
  while (true) {
    const auto dot = path.find('.', start);
    const std::string_view step = path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
    const auto* object = std::get_if<platform::json::Object>(&current->v);
    // A scalar or array cannot be stepped into.
    if (object == nullptr) return nullptr;
    const auto it = object->find(step);
    if (it == object->end()) return nullptr;
    current = &it->second;
    if (dot == std::string_view::npos) return current;
    start = dot + 1;
  }
}

}  // namespace vornask::core::params
